"""The Linux process of a Windows program started with `wine`. The launcher's
own pid is not it: `wine` runs start.exe, which starts the program as a
process of its own whose command line is the program's Windows path, so a
program is found by that path."""
import os


def find_program_pid(exe_path):
    """The pid of the running program started from `exe_path` (a Linux path
    below the Z: drive), or None."""
    wanted = os.path.abspath(exe_path).lower()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                args = f.read().split(b"\0")
        except OSError:
            continue
        first = args[0].decode("utf-8", "replace").replace("\\", "/").lower() if args else ""
        if first.endswith(wanted) and first[1:3] == ":/":
            return int(entry)
    return None


def peak_memory_kb(pid):
    """The peak resident size of a process (VmHWM), 0 when it is gone."""
    if not pid:
        return 0
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0
