mkfifo pipe.json
