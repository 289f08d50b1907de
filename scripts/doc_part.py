"""The part of a docs page that a script writes, between two marker lines; the prose around it
is the page's own and stays as it stands. Shared by the scripts that write figures into docs/."""


def begin_mark(script):
    return f"<!-- written by scripts/{script}: rerun it rather than edit what follows -->"


def end_mark(script):
    return f"<!-- end of what scripts/{script} writes -->"


def write_part(path, script, part, title):
    """Puts `part` between the markers of `path`; a page without them is written whole, `title`
    over the part."""
    begin, end = begin_mark(script), end_mark(script)
    try:
        with open(path) as f:
            text = f.read()
    except FileNotFoundError:
        text = ""
    at, to = text.find(begin), text.find(end)
    block = begin + "\n" + part.rstrip("\n") + "\n\n" + end
    if at < 0 or to < at:
        text = f"# {title}\n\n{block}\n"
    else:
        text = text[:at] + block + text[to + len(end):]
    with open(path, "w") as f:
        f.write(text)
