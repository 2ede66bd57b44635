rm Config.lan
mkdir Config.lan
