# The reader got the 33 bytes; the pipe is still there and nothing was written beside it.
for _ in $(seq 100); do
    [ "$(stat -c %s received-device.cfg)" = 33 ] && break
    sleep 0.05
done
[ -p device.cfg ] && [ "$(od -An -v -tx1 received-device.cfg | tr -d ' \n')" = \
    "00000000000000000000000000000000e03de684aa46cf11816f0000c020156e00" ] &&
    ! compgen -G '*.writing' >/dev/null
