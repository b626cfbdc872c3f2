"""A socket listening on a free loopback port that hands every connection it
accepts to its owner. Shared by the Python test drivers."""

import socket
import threading


class LoopbackListener:
    """Accepts connections on 127.0.0.1 from construction until close(), on a
    thread of its own, and passes each one to take(). A subclass sets up what
    take() uses before it calls this constructor."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(16)
        self.port = self.listener.getsockname()[1]
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            self.take(connection)

    def take(self, connection):
        raise NotImplementedError

    def close(self):
        self.listener.close()
