rm keyboard.lan
mkfifo keyboard.lan
