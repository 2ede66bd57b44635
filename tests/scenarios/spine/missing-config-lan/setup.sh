rm Config.lan
