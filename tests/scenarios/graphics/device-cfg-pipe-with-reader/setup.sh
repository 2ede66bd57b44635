# device.cfg is a named pipe that another program reads: the bytes go into the pipe, where
# they are, and the pipe stays a pipe.
mkfifo device.cfg
timeout 20 cat device.cfg >received-device.cfg &
# Opening the pipe for writing waits until the reader has it open. The program inherits this
# end and closes it as it ends, so the reader sees the end of the bytes then.
exec 3>device.cfg
