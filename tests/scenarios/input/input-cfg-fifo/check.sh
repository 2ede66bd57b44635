[ -p input.cfg ] && [ "$(ls | wc -l)" = 5 ]
