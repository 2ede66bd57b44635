files=(*) && [ -p input.cfg ] && [ ${#files[@]} = 5 ]
