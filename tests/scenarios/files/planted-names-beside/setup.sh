# Names that the program's own files beside device.cfg and input.cfg once had are taken: a link
# to another file, and a folder.
ln -s victim.txt device.cfg.writing
mkdir input.cfg.writing
