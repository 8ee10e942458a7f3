"""Fetches an npm package for a generator: `npm install --ignore-scripts` of one exact version
into a temporary folder, so no package code runs and nothing is left in the repository.

    with npm_package("cnchar-radical", "3.2.6") as folder:
        text = (folder / "cnchar.radical.min.js").read_text(encoding="utf-8")
"""

import contextlib
import pathlib
import subprocess
import sys
import tempfile


@contextlib.contextmanager
def npm_package(name, version):
    """The installed package's folder, removed again when the block ends."""
    with tempfile.TemporaryDirectory(prefix="hemo-npm-") as temporary:
        command = ["npm", "install", "--ignore-scripts", "--no-audit", "--no-fund",
                   "--no-save", "--prefix", temporary, f"{name}@{version}"]
        try:
            subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        except (OSError, subprocess.CalledProcessError) as failure:
            sys.exit(f"npm install {name}@{version} failed: {failure}")
        yield pathlib.Path(temporary) / "node_modules" / name
