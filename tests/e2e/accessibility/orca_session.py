"""Runs the Orca screen reader for the end-to-end tests.

Run with the system's Python (Debian package orca) on a session's buses and X
display, with SPEECHD_ADDRESS naming the speech server to talk to:

  orca_session.py PREFS_FOLDER

It starts Orca as /usr/bin/orca does, with speech on and its settings read
from and written to PREFS_FOLDER alone, and runs until SIGTERM. Unlike
/usr/bin/orca it does not look for other copies of Orca of the same user:
/usr/bin/orca refuses to start beside one (the user's own screen reader, or a
test running at the same time on another display), and with --replace kills
every process of the user named "orca" on the machine.
"""

import sys

from orca import orca


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: orca_session.py PREFS_FOLDER\n")
        return 2
    manager = orca.getSettingsManager()
    if not manager:
        sys.stderr.write("orca_session.py: Orca has no settings manager\n")
        return 1
    manager.activate(sys.argv[1], {"enableSpeech": True})
    sys.path.insert(0, manager.getPrefsDir())
    return orca.main()


if __name__ == "__main__":
    sys.exit(main())
