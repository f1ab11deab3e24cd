"""Running the Node tools of the pipeline."""
import json
import os
import subprocess

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def mapshaper(*args):
    exe = os.path.join(HERE, 'node_modules', '.bin', 'mapshaper')
    subprocess.run([exe, '-quiet', *args], check=True)


def node(script, *args):
    subprocess.run(['node', os.path.join(HERE, script), *args], check=True, cwd=HERE)


def write_json(path, obj):
    with open(path, 'w', encoding='utf-8') as f:
        json.dump(obj, f, ensure_ascii=False, separators=(',', ':'))


def read_json(path):
    with open(path, encoding='utf-8') as f:
        return json.load(f)
