#!/usr/bin/env python3
"""Renders the icon of every catalogue model from the model itself: the product on the facade of
the default yard, seen from close by and cut to a square around it (parvel render --frame --icon). Writes the PNG files the
catalogue names (content/catalogue/families.assets.json, "icon" of each product).

Run from the repository root once the release build exists:
    python3 tools/make_product_icons.py [--parvel build/release/parvel] [--size 256]
"""
import argparse
import json
import os
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--parvel", default=os.path.join("build", "release", "parvel"))
    parser.add_argument("--size", type=int, default=256)
    parser.add_argument("--content", default="content")
    args = parser.parse_args()

    with open(os.path.join(args.content, "catalogue", "families.assets.json"), encoding="utf-8") as f:
        families = [a for a in json.load(f)["assets"] if a.get("type") == "ProductFamily"]
    for family_idx, family in enumerate(families):
        for product_idx, product in enumerate(family["_products"]):
            icon = product.get("icon")
            if not icon:
                continue
            out = os.path.join(args.content, icon)
            # A summer morning: the product lit from the side, its shade on the wall below it.
            cmd = [args.parvel, "render", "--family", str(family_idx), "--product", str(product_idx),
                   "--movement", "1", "--day", "172", "--time", "10", "--frame", "--width", str(args.size * 2),
                   "--height", str(args.size * 2), "--icon", str(args.size), "--out", out]
            result = subprocess.run(cmd, capture_output=True, text=True)
            if result.returncode != 0:
                sys.exit(f"{' '.join(cmd)} failed:\n{result.stderr}")
            print(out)


if __name__ == "__main__":
    main()
