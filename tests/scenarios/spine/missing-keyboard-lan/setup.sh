rm keyboard.lan
