"""Writes the setup package used by the setup-request tests."""
import sys
import zipfile

with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as package:
    package.writestr("readme.txt", "setup package\r\n")
    package.writestr("sub/", "")
    package.writestr("sub/data.bin", bytes(range(256)) * 40)
