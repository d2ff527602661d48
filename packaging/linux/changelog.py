#!/usr/bin/env python3
"""Writes the Debian changelog of a native package, gzipped as Debian wants it.

    changelog.py PACKAGE VERSION YYYY-MM-DD MAINTAINER OUT.gz
"""
import datetime
import email.utils
import gzip
import sys


def main(argv):
    if len(argv) != 6:
        sys.exit(__doc__)
    package, version, date, maintainer, out = argv[1:]
    day = datetime.datetime.fromisoformat(date).replace(hour=12, tzinfo=datetime.timezone.utc)
    text = (f"{package} ({version}) stable; urgency=medium\n\n"
            f"  * Release {version}.\n\n"
            f" -- {maintainer}  {email.utils.format_datetime(day)}\n")
    # No name and no time stamp in the gzip header, so the same input gives the same bytes.
    with open(out, "wb") as file:
        file.write(gzip.compress(text.encode(), 9, mtime=0))


if __name__ == "__main__":
    main(sys.argv)
