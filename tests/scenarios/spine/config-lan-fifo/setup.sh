rm Config.lan
mkfifo Config.lan
