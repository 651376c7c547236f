# A small SMTP server for the mail tests: listens on 127.0.0.1 on a free port, prints the port,
# appends every message it receives to the file named by the first argument and stops when
# its standard input closes.
import socket, sys
from aiosmtpd.controller import Controller

class Handler:
    async def handle_DATA(self, server, session, envelope):
        with open(sys.argv[1], 'ab') as f:
            f.write(b'MAIL FROM:' + envelope.mail_from.encode() + b'\n')
            for r in envelope.rcpt_tos:
                f.write(b'RCPT TO:' + r.encode() + b'\n')
            f.write(b'DATA\n' + envelope.original_content + b'\n.\n')
        return '250 OK'

for attempt in range(20):
    s = socket.socket()
    s.bind(('127.0.0.1', 0))
    port = s.getsockname()[1]
    s.close()
    c = Controller(Handler(), hostname='127.0.0.1', port=port, decode_data=False)
    try:
        c.start()
        break
    except Exception:
        continue
else:
    sys.exit(1)
print(port, flush=True)
sys.stdin.read()
c.stop()
