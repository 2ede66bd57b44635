rm joystick.lan
