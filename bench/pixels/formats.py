#!/usr/bin/env python3
"""Prints how each play source of one title plays its first episode (hls, mp4 or web),
in source order, as the demo catalogue at PORT describes it.
usage: formats.py PORT TITLE_ID"""
import json
import sys
import urllib.request

port, title = sys.argv[1], sys.argv[2]
with urllib.request.urlopen(f"http://127.0.0.1:{port}/api.php/provide/vod?ac=detail&ids={title}", timeout=10) as answer:
    record = json.load(answer)["list"][0]
kinds = []
for source in record["vod_play_url"].split("$$$"):
    url = source.split("#")[0].split("$")[-1]
    kinds.append("hls" if url.endswith(".m3u8") else "mp4" if url.endswith(".mp4") else "web")
print(" ".join(kinds))
