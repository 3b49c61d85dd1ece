#!/usr/bin/env python3
"""Serves the page's folder: its files only, no folder listings, nothing outside it.

    serve_page.py FOLDER BIND PORT [CERT KEY]   (with CERT and KEY: HTTPS)
"""
import functools
import http.server
import os
import ssl
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript", ".data": "application/octet-stream"}

    def list_directory(self, path):
        # A folder shows its index.html or nothing.
        self.send_error(404, "Not found")
        return None

    def send_head(self):
        path = self.translate_path(self.path)
        if "\0" in path:
            self.send_error(400, "Bad request")
            return None
        root = os.path.realpath(self.directory)
        real = os.path.realpath(path)
        # Nothing outside the folder (a link inside it leads nowhere else) and no hidden files.
        if real != root and not real.startswith(root + os.sep):
            self.send_error(404, "Not found")
            return None
        if any(part.startswith(".") for part in os.path.relpath(real, root).split(os.sep) if part != "."):
            self.send_error(404, "Not found")
            return None
        return super().send_head()


def main():
    folder, bind, port = sys.argv[1], sys.argv[2], int(sys.argv[3])
    cert = sys.argv[4] if len(sys.argv) > 4 else ""
    key = sys.argv[5] if len(sys.argv) > 5 and sys.argv[5] else cert
    handler = functools.partial(PageHandler, directory=folder)
    server = http.server.ThreadingHTTPServer((bind, port), handler)
    if cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(f"serving {folder} on {'https' if cert else 'http'}://{bind}:{server.server_address[1]}/ (Ctrl-C stops)",
          flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
