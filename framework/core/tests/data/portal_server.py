# A small HTTPS server standing in for the translation portal in the tests: listens on
# 127.0.0.1 on a free port with the certificate and key given as the first two arguments,
# prints the port, and answers every POST from the folder given third: the SOAP action's last
# part names the answer file "<operation>.xml" (status 200) or "<operation>.fault.xml" (status
# 500). Each request is written to that folder as "request-<n>.xml" with its Content-Type and
# User-Agent in "request-<n>.hdr". Stops when its standard input closes.
import http.server, os, ssl, sys, threading

cert, key, folder = sys.argv[1], sys.argv[2], sys.argv[3]
count = [0]

class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get('Content-Length', '0')))
        count[0] += 1
        n = count[0]
        ctype = self.headers.get('Content-Type', '')
        with open(os.path.join(folder, 'request-%d.xml' % n), 'wb') as f:
            f.write(body)
        with open(os.path.join(folder, 'request-%d.hdr' % n), 'w') as f:
            f.write('Path: %s\nContent-Type: %s\nUser-Agent: %s\n' %
                    (self.path, ctype, self.headers.get('User-Agent', '')))
        action = ctype.split('action="')[-1].rstrip('"') if 'action="' in ctype else ''
        op = action.rsplit('/', 1)[-1]
        status, path = 200, os.path.join(folder, op + '.xml')
        if os.path.exists(os.path.join(folder, op + '.fault.xml')):
            status, path = 500, os.path.join(folder, op + '.fault.xml')
        data = open(path, 'rb').read() if os.path.exists(path) else b''
        if not data:
            status = 404
        self.send_response(status)
        self.send_header('Content-Type', 'application/soap+xml; charset=utf-8')
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        self.wfile.write(data)

server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
print(server.server_address[1], flush=True)
sys.stdin.read()
server.shutdown()
