#!/usr/bin/env python3
"""Writes a watch history of one title into a fresh preferences file, so that the
watch-history screen opens that title's detail screen from its first tile.
usage: seed_history.py CONFIG_HOME PORT TITLE_ID"""
import json
import os
import sys
import urllib.request

config_home, port, title = sys.argv[1], sys.argv[2], sys.argv[3]
with urllib.request.urlopen(f"http://127.0.0.1:{port}/api.php/provide/vod?ac=detail&ids={title}", timeout=10) as answer:
    record = json.load(answer)["list"][0]
entry = {key: record.get(key, "") for key in ("vod_id", "vod_name", "vod_pic", "vod_remarks")}
entry.update(time=1700000000000, position=0, duration=0, source_index=0, episode_index=0)
text = json.dumps([entry], ensure_ascii=False, separators=(",", ":"))
os.makedirs(f"{config_home}/solvanto", exist_ok=True)
with open(f"{config_home}/solvanto/preferences.ini", "w", encoding="utf-8") as ini:
    escaped = text.replace("\\", "\\\\").replace('"', '\\"')
    ini.write(f'[General]\nwatch_history="{escaped}"\n')
