#!/usr/bin/python3
"""A real SMTP server (aiosmtpd) on a free loopback port for the mail tests.

Usage: smtp_sink.py OUTPUT. Prints the port, then appends every mail it
accepts to OUTPUT as UTF-8 lines read back by Python's own mail parser:
"helo", "mail", "rcpt" (the envelope), the decoded "From", "To", "Subject"
headers, the addresses Python finds in To, and the decoded body (CR LF as
"|"), ending with a line ".". Ends when its standard input closes.
"""
import asyncio
import email
import email.utils
import sys
from email.header import decode_header, make_header

from aiosmtpd.smtp import SMTP


class Sink:
    def __init__(self, path):
        self.path = path

    async def handle_DATA(self, server, session, envelope):
        msg = email.message_from_bytes(envelope.original_content)
        lines = ["helo " + session.host_name, "mail " + envelope.mail_from]
        lines += ["rcpt " + r for r in envelope.rcpt_tos]
        for name in ("From", "To", "Subject"):
            value = msg.get(name)
            if value is not None:
                unfolded = value.replace("\r\n", "").replace("\n", "")
                lines.append(name.lower() + " " + str(make_header(decode_header(unfolded))))
        for _, address in email.utils.getaddresses(msg.get_all("To", [])):
            lines.append("to-address " + address)
        body = msg.get_payload(decode=True).decode(msg.get_content_charset() or "us-ascii")
        lines.append("body " + body.replace("\r\n", "|"))
        with open(self.path, "a", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n.\n")
        return "250 2.0.0 Ok: queued"


async def main():
    loop = asyncio.get_running_loop()
    sink = Sink(sys.argv[1])
    server = await loop.create_server(lambda: SMTP(sink, hostname="mail.test"), "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    await loop.run_in_executor(None, sys.stdin.read)
    server.close()


asyncio.run(main())
