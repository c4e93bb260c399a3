"""Packs the Windows release zip, the same bytes for the same inputs:
    python3 scripts/release_zip.py ZIP VERSION EPOCH EXE GUIDE

ZIP gets two entries, in this order: EXE as "velkoran.exe" and GUIDE as
"LEEME-README.txt". GUIDE is UTF-8 text with "@VERSION@" standing for the
version; in the zip it starts with a byte order mark, so that Notepad reads
it as UTF-8 on every Windows, and its lines end in CR LF. Both entries carry
the time EPOCH (seconds since 1970, as UTC, not before 1980) and the plain
archive attribute of MS-DOS, whoever runs this, wherever and whenever.
"""
import sys
import time
import zipfile


def guide_bytes(path, version):
    with open(path, "rb") as source:
        text = source.read().decode("utf-8")
    if text.startswith("\ufeff"):
        text = text[1:]
    text = text.replace("\r\n", "\n").replace("@VERSION@", version)
    if "\r" in text or "\t" in text or not text.endswith("\n"):
        sys.exit("release_zip.py: the guide has a lone CR, a tab or no final line end")
    return b"\xef\xbb\xbf" + text.replace("\n", "\r\n").encode("utf-8")


def main():
    if len(sys.argv) != 6:
        sys.exit("usage: python3 scripts/release_zip.py ZIP VERSION EPOCH EXE GUIDE")
    zip_path, version, epoch, exe_path, guide_path = sys.argv[1:]
    stamp = max(time.gmtime(int(epoch))[:6], (1980, 1, 1, 0, 0, 0))
    with open(exe_path, "rb") as exe:
        entries = [("velkoran.exe", exe.read()), ("LEEME-README.txt", guide_bytes(guide_path, version))]
    with zipfile.ZipFile(zip_path, "w") as archive:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0  # MS-DOS
            info.external_attr = 0x20  # archive
            archive.writestr(info, data, compresslevel=9)


if __name__ == "__main__":
    main()
