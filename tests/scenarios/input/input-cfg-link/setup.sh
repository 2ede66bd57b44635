mkdir saved
printf 'previous input setup' > saved/game-input.cfg
chmod 600 saved/game-input.cfg
ln -s saved/game-input.cfg input.cfg
