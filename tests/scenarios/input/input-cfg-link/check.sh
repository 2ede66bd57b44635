[ -L input.cfg ] && [ "$(readlink input.cfg)" = saved/game-input.cfg ] && [ "$(stat -c %a saved/game-input.cfg)" = 600 ] && [ "$(cd saved && echo *)" = game-input.cfg ]
