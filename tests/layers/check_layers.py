#!/usr/bin/env python3
"""Fails on an include that runs back up the tree.

layers.txt names each source folder and the folders directly below it. A file of a named
folder may include headers of its own folder and of every folder below it, directly or through
others. Includes are resolved as the compiler resolves them here: beside the including file
first, then from the top of the tree, then engine/include. Headers outside the tree (Qt, the
standard library, the codecs) are not checked, nor files of folders the table does not name.

  check_layers.py TOP               checks the tree below TOP
  check_layers.py TOP --self-test   also checks that planted includes that run back up are found
  check_layers.py TOP --graph       prints which folder includes which, as the sources do
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCES = ('.c', '.cpp', '.h')


def read_layers(path):
    below = {}
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            folder, sep, rest = line.partition(':')
            if not sep:
                sys.exit(f'{path}:{number}: expected "folder: folders below it"')
            below[folder.strip()] = rest.split()
    for folder, names in below.items():
        for name in names:
            if name not in below:
                sys.exit(f'{path}: {folder} builds on {name}, which the table does not name')
    return below


def reachable(below):
    """Every folder with all the folders below it, the folder itself included."""
    closure = {}

    def visit(folder, path):
        if folder in closure:
            return closure[folder]
        if folder in path:
            sys.exit('layers.txt has a cycle: ' + ' -> '.join(path + [folder]))
        allowed = {folder}
        for name in below[folder]:
            allowed |= visit(name, path + [folder])
        closure[folder] = allowed
        return allowed

    for folder in below:
        visit(folder, [])
    return closure


def tree_files(top):
    files = {}
    for root, dirs, names in os.walk(top):
        dirs[:] = [d for d in dirs if not d.startswith('.') and not d.startswith('build')]
        for name in names:
            if name.endswith(SOURCES):
                path = os.path.relpath(os.path.join(root, name), top)
                with open(os.path.join(root, name), encoding='utf-8', errors='replace') as f:
                    files[path] = f.read()
    return files


def resolve(include, folder, files):
    for candidate in (os.path.normpath(os.path.join(folder, include)), include,
                      os.path.join('engine/include', include)):
        if candidate in files:
            return candidate
    return None


def used_folders(files, closure):
    """For every folder of the table, the other folders of the table its files include."""
    used = {folder: set() for folder in closure}
    for path, text in files.items():
        folder = os.path.dirname(path)
        if folder not in used:
            continue
        for include in INCLUDE.findall(text):
            target = resolve(include, folder, files)
            if target and os.path.dirname(target) in closure and os.path.dirname(target) != folder:
                used[folder].add(os.path.dirname(target))
    return used


def violations(files, closure):
    found = []
    for path, text in sorted(files.items()):
        folder = os.path.dirname(path)
        if folder not in closure:
            continue
        for include in INCLUDE.findall(text):
            target = resolve(include, folder, files)
            if target is None:
                continue
            target_folder = os.path.dirname(target)
            if target_folder in closure and target_folder not in closure[folder]:
                found.append(f'{path}: includes "{include}" of {target_folder}, '
                             f'which {folder} does not build on')
    return found


PLANTED = [
    # A model file that reaches for a window.
    ('app/core/picture/planted.cpp', 'app/ui/common/dialog_seam.h'),
    # A lower area of the model that reaches for a higher one.
    ('app/core/storage/planted.cpp', 'app/core/picture/dib_image.h'),
    # The batch program, which links the model only.
    ('app/batch/planted.cpp', 'app/ui/main_window/mdi_parent.h'),
    # A window area that reaches for the main window, by a path beside its own folder.
    ('app/ui/operations/planted.cpp', '../main_window/mdi_parent.h'),
    # A test of the model that reaches for the windows' test support.
    ('tests/core/marks/planted.cpp', 'tests/support/ui/shell_fixture.h'),
]


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    top = sys.argv[1]
    table = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'layers.txt')
    below = read_layers(table)
    closure = reachable(below)
    files = tree_files(top)
    missing = [f for f in below if not any(os.path.dirname(p) == f for p in files)]
    if missing:
        sys.exit('layers.txt names folders without sources: ' + ', '.join(missing))
    if '--graph' in sys.argv[2:]:
        for folder, targets in used_folders(files, closure).items():
            print(f'{folder}: {" ".join(sorted(targets))}')
        return
    found = violations(files, closure)
    for line in found:
        print(line)
    failed = bool(found)
    if '--self-test' in sys.argv[2:]:
        for path, include in PLANTED:
            planted = dict(files)
            planted[path] = f'#include "{include}"\n'
            if not any(v.startswith(path + ':') for v in violations(planted, closure)):
                print(f'self-test: the planted include of {include} in {path} was not found')
                failed = True
    if failed:
        sys.exit(1)
    print(f'{len(files)} files: no include runs back up')


if __name__ == '__main__':
    main()
