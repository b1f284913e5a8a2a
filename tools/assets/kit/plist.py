"""Apple-style XML property lists, written byte-for-byte the same on every run."""

from xml.sax.saxutils import escape

HEADER = ('<?xml version="1.0" encoding="UTF-8"?>\n'
          '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
          '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
          '<plist version="1.0">\n')


class Real(float):
    """A value that must be written as <real> even when it is whole."""


def _fmt_real(v):
    text = repr(float(v))
    if text.endswith(".0"):
        text = text[:-2] + ".0"
    return text


def _emit(value, indent, out):
    pad = "    " * indent
    if isinstance(value, bool):
        out.append(pad + ("<true/>" if value else "<false/>"))
    elif isinstance(value, Real) or isinstance(value, float):
        out.append(pad + "<real>" + _fmt_real(value) + "</real>")
    elif isinstance(value, int):
        out.append(pad + "<integer>%d</integer>" % value)
    elif isinstance(value, str):
        out.append(pad + "<string>" + escape(value) + "</string>")
    elif isinstance(value, dict):
        out.append(pad + "<dict>")
        for key in value:  # insertion order is kept: callers sort where order matters
            out.append(pad + "    <key>" + escape(str(key)) + "</key>")
            _emit(value[key], indent + 1, out)
        out.append(pad + "</dict>")
    elif isinstance(value, (list, tuple)):
        out.append(pad + "<array>")
        for item in value:
            _emit(item, indent + 1, out)
        out.append(pad + "</array>")
    else:
        raise TypeError("cannot write %r to a plist" % (value,))


def dumps(root):
    out = []
    _emit(root, 0, out)
    return HEADER + "\n".join(out) + "\n</plist>\n"


def write(path, root):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(dumps(root))
