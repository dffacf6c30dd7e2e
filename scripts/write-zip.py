#!/usr/bin/env python3
"""Writes a zip whose bytes depend only on the files' names and contents.

    write-zip.py OUT FOLDER EPOCH NAME...

Packs each NAME (a path relative to FOLDER, with / between folders) in the
order given, every entry with the time EPOCH (seconds since 1970, UTC), the
same permissions and no extra fields, so that the times, owners and
permissions the files had on disk leave no trace. Called by
cmake/PackageZip.cmake.
"""
import sys
import time
import zipfile


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    out, folder, epoch, names = argv[0], argv[1], int(argv[2]), argv[3:]
    # A zip holds local times without a zone from 1980 on: the UTC time is
    # written as it is.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    with zipfile.ZipFile(out, "w") as archive:
        for name in names:
            entry = zipfile.ZipInfo(name, date_time=stamp)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 3  # Unix, so that the permissions below are read
            entry.external_attr = 0o100644 << 16
            with open(f"{folder}/{name}", "rb") as source:
                archive.writestr(entry, source.read())


if __name__ == "__main__":
    main(sys.argv[1:])
