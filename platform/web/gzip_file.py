# gzip_file.py -- writes a gzipped copy of a file, the same bytes on every run
# SPDX-License-Identifier: MIT
# (no name or time in the header). Usage: python3 gzip_file.py IN OUT
import gzip
import sys

with open(sys.argv[1], 'rb') as source, open(sys.argv[2], 'wb') as out:
    out.write(gzip.compress(source.read(), 9, mtime=0))
