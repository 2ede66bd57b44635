[ "$(cat input.cfg)" = "previous input setup" ] && [ "$(stat -c %a input.cfg)" = 444 ] && [ ! -e input.cfg.writing ]
