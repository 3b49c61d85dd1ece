#!/usr/bin/env python3
"""Writes the product catalogue: glTF models (content/models/*.gltf + .bin), the colour catalogue,
animation identifiers and families (content/catalogue/*.assets.json), swatch, icon and texture images,
and the catalogue's English and German terms (merged into content/localization/{en,de}.json).

Standard library only. Run from anywhere: python3 tools/generate_models.py

Models are built in the scene's frame (Y up, left-handed: X right), with Z towards the wall behind the
product as the parts are easiest to write down, then turned to face the street (`face_street`: the
product's forward axis, +Z, is the one the app points at the viewer, so the wall side ends at -Z) and
mirrored into glTF's right-handed frame on output by negating x; component fields in the node extras
are in the model's own frame. The parts are written around the centre of the root's box; on output
(`off_the_wall`) the box and the parts move forward by half the depth, so that the root node, which
the app stands on the wall's foot line, is the middle of the product's back face.
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
CONTENT = os.path.join(ROOT, "content")


# ---------------------------------------------------------------- images

def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..255; rows top to bottom."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def rgb255(c):
    return tuple(int(round(max(0.0, min(1.0, v)) * 255)) for v in c[:3])


def solid(c):
    r, g, b = rgb255(c)
    return lambda x, y: (r, g, b, 255)


def stripes(c1, c2, period=16):
    a, b = rgb255(c1), rgb255(c2)
    return lambda x, y: (*(a if (x // (period // 2)) % 2 == 0 else b), 255)


def weave(c):
    r, g, b = rgb255(c)

    def px(x, y):
        k = 0.92 if (x + y) % 4 < 2 else 1.0
        return (int(r * k), int(g * k), int(b * k), 255)
    return px


def woven_stripes(c1, c2, stripe_px):
    """Stripes across u, stripe_px wide each, with the weave over them."""
    a, b = rgb255(c1), rgb255(c2)

    def px(x, y):
        c = a if (x // stripe_px) % 2 == 0 else b
        k = 0.93 if (x + y) % 4 < 2 else 1.0
        return (int(c[0] * k), int(c[1] * k), int(c[2] * k), 255)
    return px


def outlined(pixel, size, ring):
    """A swatch with a ring inside its edge, so that two near colours side by side tell apart."""
    r = rgb255(ring)

    def px(x, y):
        d = min(x, y, size - 1 - x, size - 1 - y)
        return (*r, 255) if 3 <= d < 6 else pixel(x, y)
    return px


def mica(c):
    """Iron mica: a grey with fine glints."""
    r, g, b = rgb255(c)

    def px(x, y):
        h = (x * 374761393 + y * 668265263) & 0xFFFFFFFF
        h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
        k = 1.35 if (h >> 16) % 11 == 0 else 1.0
        return (min(255, int(r * k)), min(255, int(g * k)), min(255, int(b * k)), 255)
    return px


# ---------------------------------------------------------------- colour catalogue

# RAL tones (approximate sRGB): id, English, German.
RAL = {
    "ral9016": ((0.965, 0.965, 0.949), "RAL 9016 Traffic white", "RAL 9016 Verkehrsweiß"),
    "ral9006": ((0.647, 0.659, 0.651), "RAL 9006 White aluminium", "RAL 9006 Weißaluminium"),
    "ral9007": ((0.561, 0.561, 0.549), "RAL 9007 Grey aluminium", "RAL 9007 Graualuminium"),
    "ral7016": ((0.220, 0.243, 0.259), "RAL 7016 Anthracite grey", "RAL 7016 Anthrazitgrau"),
    "ral7035": ((0.796, 0.816, 0.800), "RAL 7035 Light grey", "RAL 7035 Lichtgrau"),
    "ral9005": ((0.055, 0.055, 0.063), "RAL 9005 Jet black", "RAL 9005 Tiefschwarz"),
    "ral8019": ((0.239, 0.212, 0.208), "RAL 8019 Grey brown", "RAL 8019 Graubraun"),
    "db703": ((0.322, 0.325, 0.333), "DB 703 Iron mica grey", "DB 703 Eisenglimmer"),
}
# The aluminium tones: anodised slats and a metallic powder on the frame; the others a satin
# powder coat (a paint, not a metal).
ALUMINIUM = {"ral9006", "ral9007"}
FABRIC = {
    # key: colour, second colour of the stripes, stripe width in metres, English, German
    "sand": ((0.851, 0.784, 0.647), None, None, "Sand", "Sand"),
    "ecru": ((0.933, 0.910, 0.835), None, None, "Ecru", "Ecru"),
    "bordeaux": ((0.427, 0.086, 0.137), None, None, "Bordeaux red", "Bordeauxrot"),
    "anthracite": ((0.235, 0.239, 0.247), None, None, "Anthracite", "Anthrazit"),
    "stripe_blue": ((0.118, 0.259, 0.486), (0.945, 0.941, 0.922), 0.12, "Blue and white stripes",
                    "Blau-weiß gestreift"),
    "stripe_terracotta": ((0.710, 0.365, 0.243), (0.925, 0.882, 0.800), 0.06, "Terracotta stripes",
                          "Terrakotta gestreift"),
}
# One fabric texture covers this many metres each way, so that stripes keep their width in cm on
# every part and every size (the parts' tiling is their size over this).
FABRIC_TILE = 0.48
FABRIC_TILE_PX = 512
SCREEN = {"grey": (0.45, 0.46, 0.46), "charcoal": (0.17, 0.17, 0.18)}

FRAME_SCHEMES = ["ral9016", "ral9006", "ral7016", "ral9005", "db703"]
SLAT_SCHEMES = ["ral9006", "ral7016", "ral9007", "ral7035", "ral9016", "ral8019"]
LAMELLA_SCHEMES = ["ral9016", "ral7016", "ral9006"]
FABRIC_SCHEMES = ["sand", "ecru", "bordeaux", "anthracite", "stripe_blue", "stripe_terracotta"]


def material(mid, color, shader="Standard", texture=None, metallic=0.0, gloss=0.3):
    m = {"type": "Material", "id": mid, "shader": shader, "colors": {"_Color": [*color[:3], 1.0]},
         "floats": {"_Metallic": metallic, "_Glossiness": gloss}, "textures": {"_OcclusionMap": None}}
    if texture:
        m["textures"]["_MainTex"] = texture
    return m


def colour_catalogue(terms):
    assets = []
    for ident in ["frame", "slat", "fabric", "lamella", "screen"]:
        assets.append({"type": "ColorIdentifier", "id": "color/" + ident})
    for key, (c, en, de) in RAL.items():
        terms["COLOR_" + key.upper()] = (en, de)
        alu = key in ALUMINIUM
        assets.append(material("mat/frame/" + key, c, metallic=0.6 if alu else 0.0, gloss=0.5 if alu else 0.4))
        assets.append(material("mat/slat/" + key, c, metallic=0.9 if alu else 0.0, gloss=0.68 if alu else 0.45))
        assets.append(material("mat/lamella/" + key, c, metallic=0.6 if alu else 0.0, gloss=0.5 if alu else 0.4))
    for key, c in SCREEN.items():
        m = material("mat/screen/" + key, c, gloss=0.1)
        m["floats"]["_Transmission"] = 0.45  # a screen's open weave: the sun behind it glows through
        assets.append(m)
    for key, (c, c2, stripe, en, de) in FABRIC.items():
        terms["COLOR_FABRIC_" + key.upper()] = (en, de)
        tex = "catalogue/textures/fabric_%s.png" % key
        n = FABRIC_TILE_PX
        if c2:
            stripe_px = int(round(n * stripe / FABRIC_TILE))
            assert n % (2 * stripe_px) == 0, "a tile holds whole pairs of stripes"
            write_png(os.path.join(CONTENT, tex), n, n, woven_stripes(c, c2, stripe_px))
        else:
            write_png(os.path.join(CONTENT, tex), n, n, weave(c))
        # The texture carries the colour (a weave or stripes); tinting it again would darken it twice.
        m = material("mat/fabric/" + key, (1.0, 1.0, 1.0), texture=tex, gloss=0.0)
        # Acrylic awning cloth lets a little of the sun through, a light one more than a dark one.
        light = sum(c) / 3 if not c2 else (sum(c) + sum(c2)) / 6
        m["floats"]["_Transmission"] = round(0.1 + 0.55 * light * light, 3)
        if stripe:
            m["floats"]["_StripeWidth"] = stripe
        assets.append(m)

    def scheme(kind, key, name_term, couples, swatch):
        sid = "scheme/%s/%s" % (kind, key)
        image = "catalogue/swatches/%s_%s.png" % (kind, key)
        write_png(os.path.join(CONTENT, image), 48, 48, swatch)
        assets.append({"type": "ColorScheme", "id": sid, "_schemeName": name_term, "_referenceImage": image,
                       "_colorCouples": [{"_colorIdentifier": i, "_material": m} for i, m in couples]})
        return sid

    schemes = {"frame": [], "slat": [], "lamella": [], "fabric": []}

    def near(keys, table):
        """The keys whose colour lies close to another one of the same row."""
        out = set()
        for a in keys:
            for b in keys:
                if a != b and math.dist(table(a), table(b)) < 0.16:
                    out.add(a)
        return out

    def swatch(key, c, pixel, close):
        if key in close:
            return outlined(pixel, 48, (0.12, 0.13, 0.15) if sum(c) / 3 > 0.5 else (0.9, 0.9, 0.88))
        return pixel

    def ral_swatch(key):
        return mica(RAL[key][0]) if key == "db703" else solid(RAL[key][0])

    close = near(FRAME_SCHEMES, lambda k: RAL[k][0])
    for i, key in enumerate(FRAME_SCHEMES):
        screen = "mat/screen/grey" if i % 2 == 0 else "mat/screen/charcoal"
        schemes["frame"].append(scheme("frame", key, "COLOR_" + key.upper(),
                                       [("color/frame", "mat/frame/" + key), ("color/screen", screen)],
                                       swatch(key, RAL[key][0], ral_swatch(key), close)))
    close = near(SLAT_SCHEMES, lambda k: RAL[k][0])
    for key in SLAT_SCHEMES:
        schemes["slat"].append(scheme("slat", key, "COLOR_" + key.upper(), [("color/slat", "mat/slat/" + key)],
                                      swatch(key, RAL[key][0], ral_swatch(key), close)))
    close = near(LAMELLA_SCHEMES, lambda k: RAL[k][0])
    for key in LAMELLA_SCHEMES:
        schemes["lamella"].append(scheme("lamella", key, "COLOR_" + key.upper(),
                                         [("color/lamella", "mat/lamella/" + key)],
                                         swatch(key, RAL[key][0], ral_swatch(key), close)))
    close = near(FABRIC_SCHEMES, lambda k: FABRIC[k][0])
    for key in FABRIC_SCHEMES:
        c, c2, _, _, _ = FABRIC[key]
        schemes["fabric"].append(scheme("fabric", key, "COLOR_FABRIC_" + key.upper(),
                                        [("color/fabric", "mat/fabric/" + key)],
                                        swatch(key, c, stripes(c, c2, 12) if c2 else weave(c), close)))
    return assets, schemes


ANIMATIONS = {
    "anim/blind_lower": ("ANIM_BLIND_LOWER", "Lower the slats", "Lamellen absenken"),
    "anim/slat_tilt": ("ANIM_SLAT_TILT", "Close the slats", "Lamellen schließen"),
    "anim/awning_extend": ("ANIM_AWNING_EXTEND", "Extend the awning", "Markise ausfahren"),
    "anim/lamellas_open": ("ANIM_LAMELLAS_OPEN", "Open the roof lamellas", "Dachlamellen öffnen"),
    "anim/screen_slide": ("ANIM_SCREEN_SLIDE", "Lower the side screen", "Seitenscreen herablassen"),
    "anim/roof_slide": ("ANIM_ROOF_SLIDE", "Extend the sliding roof", "Schiebedach ausfahren"),
}


# ---------------------------------------------------------------- math

def quat_mul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz, aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx, aw * bz + ax * by - ay * bx + az * bw)


def axis_angle(deg, axis):
    h = math.radians(deg) * 0.5
    s = math.sin(h)
    return (math.cos(h), axis[0] * s, axis[1] * s, axis[2] * s)


def euler(x=0.0, y=0.0, z=0.0):
    """Scene Euler degrees: yaw * pitch * roll, as the engine reads them. Returns (w, x, y, z)."""
    return quat_mul(quat_mul(axis_angle(y, (0, 1, 0)), axis_angle(x, (1, 0, 0))), axis_angle(z, (0, 0, 1)))


def mirror(v):
    return (-v[0], v[1], v[2])


# ---------------------------------------------------------------- meshes

class MeshData:
    def __init__(self, name):
        self.name = name
        self.positions, self.normals, self.uvs = [], [], []
        self.primitives = []  # (material key, indices)
        self.targets = []  # (name, delta positions, delta normals)

    def add_box(self, size, center=(0.0, 0.0, 0.0), material="Frame"):
        sx, sy, sz = (s * 0.5 for s in size)
        cx, cy, cz = center
        faces = [((1, 0, 0), (0, 0, 1), (0, 1, 0)), ((-1, 0, 0), (0, 0, -1), (0, 1, 0)),
                 ((0, 1, 0), (1, 0, 0), (0, 0, 1)), ((0, -1, 0), (1, 0, 0), (0, 0, -1)),
                 ((0, 0, 1), (-1, 0, 0), (0, 1, 0)), ((0, 0, -1), (1, 0, 0), (0, 1, 0))]
        idx = []
        for n, u, v in faces:
            base = len(self.positions)
            for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = tuple(c + (n[k] + u[k] * du + v[k] * dv) * e
                          for k, (c, e) in enumerate(zip((cx, cy, cz), (sx, sy, sz))))
                self.positions.append(p)
                self.normals.append(n)
                # glTF's v runs down the picture: the face's top (dv = 1) reads the bottom row.
                self.uvs.append(((du + 1) * 0.5, (1 + dv) * 0.5))
            idx += [base, base + 1, base + 2, base, base + 2, base + 3]
        self.primitives.append((material, idx))
        return self

    def add_target(self, name, fn):
        """fn(position, normal) -> (new position, new normal)."""
        dp, dn = [], []
        for p, n in zip(self.positions, self.normals):
            q, m = fn(p, n)
            dp.append(tuple(a - b for a, b in zip(q, p)))
            dn.append(tuple(a - b for a, b in zip(m, n)))
        self.targets.append((name, dp, dn))
        return self


def box_mesh(name, size, material="Frame", center=(0.0, 0.0, 0.0)):
    return MeshData(name).add_box(size, center, material)


# Profiles: closed outlines in the plane across a part's length, counter-clockwise, as pairs of the
# two other axes in x, y, z order (y and z for a part along x).
_ACROSS = {"x": (1, 2), "y": (0, 2), "z": (0, 1)}
_ALONG = {"x": 0, "y": 1, "z": 2}


def rounded_rect(w, h, r, seg=3):
    """A rectangle w by h around the origin with its corners rounded by r."""
    r = max(0.0, min(r, w / 2 - 1e-4, h / 2 - 1e-4))
    pts = []
    for cx, cy, a0 in ((w / 2 - r, h / 2 - r, 0.0), (-w / 2 + r, h / 2 - r, 90.0),
                       (-w / 2 + r, -h / 2 + r, 180.0), (w / 2 - r, -h / 2 + r, 270.0)):
        for k in range(seg + 1):
            a = math.radians(a0 + 90.0 * k / seg)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def strip(centre, thickness):
    """A thin closed outline around an open centre line (a slat's section)."""
    def normal(i):
        a = centre[max(i - 1, 0)]
        b = centre[min(i + 1, len(centre) - 1)]
        tx, ty = b[0] - a[0], b[1] - a[1]
        n = math.hypot(tx, ty) or 1.0
        return (-ty / n, tx / n)
    h = thickness / 2
    top = [(c[0] + normal(i)[0] * h, c[1] + normal(i)[1] * h) for i, c in enumerate(centre)]
    bottom = [(c[0] - normal(i)[0] * h, c[1] - normal(i)[1] * h) for i, c in enumerate(centre)]
    return top + bottom[::-1]


def profile_mesh(name, length, outline, axis="x", material="Frame", center=(0.0, 0.0, 0.0), smooth=50.0, caps=True):
    """An extrusion `length` long along `axis` of the closed outline. Edges meeting at less than
    `smooth` degrees share a normal (rounded corners read round); sharper ones keep their own."""
    m = MeshData(name)
    ia, ib = _ACROSS[axis]
    il = _ALONG[axis]
    n = len(outline)
    area = sum(outline[i][0] * outline[(i + 1) % n][1] - outline[(i + 1) % n][0] * outline[i][1] for i in range(n))
    sign = 1.0 if area > 0 else -1.0

    def edge_normal(i):
        a, b = outline[i], outline[(i + 1) % n]
        tx, ty = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(tx, ty) or 1.0
        return (ty / ln * sign, -tx / ln * sign)

    def point(p2, t):
        p = [0.0, 0.0, 0.0]
        p[ia], p[ib], p[il] = p2[0], p2[1], t
        return tuple(p[k] + center[k] for k in range(3))

    def vec(n2):
        v = [0.0, 0.0, 0.0]
        v[ia], v[ib] = n2
        return tuple(v)

    idx = []
    cos_smooth = math.cos(math.radians(smooth))
    for i in range(n):
        # One quad per edge; its ends take the edge's own normal or the one shared with the neighbour.
        ne = edge_normal(i)
        ends = []
        for j, other in ((i, edge_normal((i - 1) % n)), ((i + 1) % n, edge_normal((i + 1) % n))):
            if ne[0] * other[0] + ne[1] * other[1] > cos_smooth:
                sx, sy = ne[0] + other[0], ne[1] + other[1]
                ln = math.hypot(sx, sy) or 1.0
                ends.append((j, (sx / ln, sy / ln)))
            else:
                ends.append((j, ne))
        base = len(m.positions)
        # v at the middle: the product's soft occlusion map darkens a box face's edges, and a
        # rounded profile has no face edges to darken.
        for (j, nn), v in ((ends[0], 0.5), (ends[1], 0.5)):
            for t, u in ((-length / 2, 0.0), (length / 2, 1.0)):
                m.positions.append(point(outline[j], t))
                m.normals.append(vec(nn))
                m.uvs.append((u, v))
        idx += [base, base + 1, base + 3, base, base + 3, base + 2]
    if caps == "strip":
        # The outline of `strip`: its two sides face each other, so each end closes as a row of
        # quads across the thickness (a fan from the middle would leave a curved section).
        k = n // 2
        for t, side in ((-length / 2, -1.0), (length / 2, 1.0)):
            nv = [0.0, 0.0, 0.0]
            nv[il] = side
            base = len(m.positions)
            for p2 in outline:
                m.positions.append(point(p2, t))
                m.normals.append(tuple(nv))
                m.uvs.append((0.5, 0.5))
            for i in range(k - 1):
                a, b, c, d = base + i, base + i + 1, base + n - 2 - i, base + n - 1 - i
                idx += [a, b, c, a, c, d]
    elif caps:
        cx = sum(p[0] for p in outline) / n
        cy = sum(p[1] for p in outline) / n
        for t, side in ((-length / 2, -1.0), (length / 2, 1.0)):
            nv = [0.0, 0.0, 0.0]
            nv[il] = side
            base = len(m.positions)
            m.positions.append(point((cx, cy), t))
            m.normals.append(tuple(nv))
            m.uvs.append((0.5, 0.5))
            for p2 in outline:
                m.positions.append(point(p2, t))
                m.normals.append(tuple(nv))
                m.uvs.append((0.5, 0.5))
            for i in range(n):
                idx += [base, base + 1 + i, base + 1 + (i + 1) % n]
    m.primitives.append((material, idx))
    return m


def bar_mesh(name, size, axis, r, material="Frame", seg=3, center=(0.0, 0.0, 0.0)):
    """A rounded bar: size in x, y, z, with its long axis `axis` and the edges along it rounded by r."""
    ia, ib = _ACROSS[axis]
    return profile_mesh(name, size[_ALONG[axis]], rounded_rect(size[ia], size[ib], r, seg), axis, material, center)


def slat_section(depth, shape):
    """The centre line of a slat across its depth: "c" a shallow arc (bowed up), "z" flat with its
    front edge bent down and its back edge bent up."""
    if shape == "z":
        f = 0.009
        return [(-f, -depth / 2), (-0.002, -depth / 2 + 0.006), (0.0, -depth / 2 + 0.012),
                (0.0, depth / 2 - 0.012), (0.002, depth / 2 - 0.006), (f, depth / 2)]
    sag = depth * 0.1
    return [(sag * (1.0 - (2.0 * k / 8 - 1.0) ** 2), depth * (k / 8 - 0.5)) for k in range(9)]


def lamella_section(depth, thickness):
    """A roof lamella: a flattened drop, round at the front edge, thinner at the back."""
    pts = []
    for k in range(16):
        a = 2 * math.pi * k / 16
        z = depth / 2 * math.cos(a)
        y = thickness / 2 * math.sin(a) * (0.65 + 0.35 * math.cos(a))
        pts.append((y, z))
    return pts


def slat_mesh(name, width, thickness, depth, tilt, shape="c"):
    m = profile_mesh(name, width, strip(slat_section(depth, shape), thickness), "x", "Slat", smooth=70.0, caps="strip")
    c, s = math.cos(math.radians(tilt)), math.sin(math.radians(tilt))

    def rot(p, n):
        return ((p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c), (n[0], n[1] * c - n[2] * s, n[1] * s + n[2] * c))
    return m.add_target("Tilt", rot)


def pitched_mesh(name, size, drop, material, rounded=0.0):
    """A box along z whose front end (-z) sinks by `drop` at full weight of its "Pitch" shape: the
    blend-shape weight follows the extension, so that the fabric and the arms keep their slope
    from the cassette while the front bar moves out and down. `rounded`: a bar with its long edges
    rounded by so much (an arm) instead of a box (the cloth, whose faces carry the texture)."""
    m = bar_mesh(name, size, "z", rounded, material) if rounded else box_mesh(name, size, material)
    half = size[2] * 0.5

    def sink(p, n):
        k = (half - p[2]) / size[2]  # 0 at the wall end, 1 at the front end
        return (p[0], p[1] - drop * k, p[2]), n
    return m.add_target("Pitch", sink)


def valance_mesh(name, width, height):
    m = box_mesh(name, (width, height, 0.004), "Fabric")
    return m.add_target("Sway", lambda p, n: ((p[0], p[1], p[2] + (0.05 if p[1] < 0 else 0.0)), n))


# ---------------------------------------------------------------- glTF writer

class Gltf:
    MATERIALS = {
        "Frame": {"color": (0.93, 0.93, 0.91), "metallic": 0.2, "roughness": 0.5},
        "Slat": {"color": (0.65, 0.66, 0.65), "metallic": 0.5, "roughness": 0.4},
        "Fabric": {"color": (1.0, 1.0, 1.0), "metallic": 0.0, "roughness": 0.9, "texture": "textures/weave.png"},
        "Lamella": {"color": (0.95, 0.95, 0.94), "metallic": 0.3, "roughness": 0.5},
        "Screen": {"color": (0.45, 0.46, 0.46), "metallic": 0.0, "roughness": 0.9},
        "Tape": {"color": (0.16, 0.16, 0.17), "metallic": 0.0, "roughness": 1.0},
        "Shaded": {"color": (0.93, 0.93, 0.91), "metallic": 0.2, "roughness": 0.5, "occlusion": "textures/ao_soft.png"},
    }

    def __init__(self, name):
        self.name = name
        self.doc = {"asset": {"version": "2.0", "generator": "parvel tools/generate_models.py"},
                    "scene": 0, "scenes": [{"name": name, "nodes": [0]}], "nodes": [], "meshes": [],
                    "materials": [], "accessors": [], "bufferViews": [], "buffers": []}
        self.bin = bytearray()
        self.mesh_index = {}
        self.material_index = {}
        self.image_index = {}

    def _view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        view = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.bin.extend(data)
        self.doc["bufferViews"].append(view)
        return len(self.doc["bufferViews"]) - 1

    def _accessor(self, values, kind, comp=5126, target=34962, minmax=False):
        width = {"VEC2": 2, "VEC3": 3, "SCALAR": 1}[kind]
        fmt = {5126: "f", 5125: "I"}[comp]
        flat = [x for v in values for x in (v if width > 1 else (v,))]
        view = self._view(struct.pack("<%d%s" % (len(flat), fmt), *flat), target)
        acc = {"bufferView": view, "componentType": comp, "count": len(values), "type": kind}
        if minmax:
            acc["min"] = [min(v[k] for v in values) for k in range(width)]
            acc["max"] = [max(v[k] for v in values) for k in range(width)]
        self.doc["accessors"].append(acc)
        return len(self.doc["accessors"]) - 1

    def _image_texture(self, uri):
        if uri not in self.image_index:
            self.doc.setdefault("images", []).append({"uri": uri})
            self.doc.setdefault("samplers", [{"wrapS": 10497, "wrapT": 10497}])
            self.doc.setdefault("textures", []).append({"source": len(self.doc["images"]) - 1, "sampler": 0})
            self.image_index[uri] = len(self.doc["textures"]) - 1
        return self.image_index[uri]

    def material(self, key):
        if key not in self.material_index:
            props = self.MATERIALS[key]
            m = {"name": key, "pbrMetallicRoughness": {"baseColorFactor": [*props["color"], 1.0],
                                                        "metallicFactor": props["metallic"],
                                                        "roughnessFactor": props["roughness"]}}
            if "texture" in props:
                m["pbrMetallicRoughness"]["baseColorTexture"] = {"index": self._image_texture(props["texture"])}
            if "occlusion" in props:
                m["occlusionTexture"] = {"index": self._image_texture(props["occlusion"])}
            self.doc["materials"].append(m)
            self.material_index[key] = len(self.doc["materials"]) - 1
        return self.material_index[key]

    def mesh(self, data):
        if data.name in self.mesh_index:
            return self.mesh_index[data.name]
        pos = [mirror(p) for p in data.positions]
        nor = [mirror(n) for n in data.normals]
        a_pos = self._accessor(pos, "VEC3", minmax=True)
        a_nor = self._accessor(nor, "VEC3")
        a_uv = self._accessor(data.uvs, "VEC2")
        targets = []
        for _, dp, dn in data.targets:
            targets.append({"POSITION": self._accessor([mirror(d) for d in dp], "VEC3", minmax=True),
                            "NORMAL": self._accessor([mirror(d) for d in dn], "VEC3")})
        prims = []
        for mat, idx in data.primitives:
            # Counter-clockwise seen from outside in glTF's frame.
            fixed = []
            for i in range(0, len(idx), 3):
                a, b, c = idx[i:i + 3]
                pa, pb, pc = pos[a], pos[b], pos[c]
                u = [pb[k] - pa[k] for k in range(3)]
                v = [pc[k] - pa[k] for k in range(3)]
                cr = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
                if sum(cr[k] * nor[a][k] for k in range(3)) < 0:
                    b, c = c, b
                fixed += [a, b, c]
            prim = {"attributes": {"POSITION": a_pos, "NORMAL": a_nor, "TEXCOORD_0": a_uv},
                    "indices": self._accessor(fixed, "SCALAR", comp=5125, target=34963),
                    "material": self.material(mat), "mode": 4}
            if targets:
                prim["targets"] = targets
            prims.append(prim)
        m = {"name": data.name, "primitives": prims}
        if data.targets:
            m["weights"] = [0.0] * len(data.targets)
            m["extras"] = {"targetNames": [t[0] for t in data.targets]}
        self.doc["meshes"].append(m)
        self.mesh_index[data.name] = len(self.doc["meshes"]) - 1
        return self.mesh_index[data.name]

    def node(self, props):
        index = len(self.doc["nodes"])
        n = {"name": props["name"]}
        self.doc["nodes"].append(n)
        t = props.get("t", (0.0, 0.0, 0.0))
        if any(t):
            n["translation"] = [round(x, 6) for x in mirror(t)]
        if "r" in props:
            w, x, y, z = props["r"]
            n["rotation"] = [round(x, 7), round(-y, 7), round(-z, 7), round(w, 7)]
        if "mesh" in props:
            n["mesh"] = self.mesh(props["mesh"])
        extras = {}
        if props.get("components"):
            extras["components"] = props["components"]
        if props.get("active") is False:
            extras["active"] = False
        if "layer" in props:
            extras["layer"] = props["layer"]
        if extras:
            n["extras"] = extras
        children = [self.node(c) for c in props.get("children", [])]
        if children:
            n["children"] = children
        return index

    def write(self, folder):
        self.doc["buffers"] = [{"uri": self.name + ".bin", "byteLength": len(self.bin)}]
        with open(os.path.join(folder, self.name + ".bin"), "wb") as f:
            f.write(bytes(self.bin))
        with open(os.path.join(folder, self.name + ".gltf"), "w") as f:
            json.dump(self.doc, f, indent=1, ensure_ascii=False)
            f.write("\n")


# ---------------------------------------------------------------- model parts

def box(size, center=None):
    c = {"type": "BoxVolume", "size": [round(s, 6) for s in size]}
    if center:
        c["center"] = list(center)
    return c


def paint(identifier, set_index, ignore_ao=False, index=0):
    c = {"type": "ColorApplicant", "_identifier": "color/" + identifier, "_setIndex": set_index,
         "targetMaterialIndex": index}
    if ignore_ao:
        c["ignoreAO"] = True
    return c


def tile(size):
    """The fabric's tiling over a part `size` metres across and along, at the texture's own scale."""
    return {"type": "ScaleTileMaterialUtil", "_baseScale": [round(size[0] / FABRIC_TILE, 6), round(size[1] / FABRIC_TILE, 6)]}


def part(name, components, children=(), t=(0.0, 0.0, 0.0)):
    return {"name": name, "t": t, "components": [{"type": "ProductComponent"}] + list(components),
            "children": list(children)}


def product(sets, animations, size, min_size, max_size, stick, pivot_top, ao=True):
    p = {"type": "Product", "_colorSchemesSets": sets, "_animationIdentifiers": animations,
         "_minSize": list(min_size), "_maxSize": list(max_size), "_stickToGround": stick,
         "_defaultWidth": size[0], "_defaultDepth": size[2], "_pivotFromTop": pivot_top}
    if ao:
        p["_AOTexture"] = "models/textures/ao_soft.png"
    return p


def blind(name, width, height, depth, pitch, min_size, max_size, schemes, shape="c", wires=False):
    """An external venetian blind: head box, guide rails (or tensioned wires), slats of a C or Z
    section, the bottom rail."""
    hb, rw, rd = 0.15, 0.04, 0.06
    inner = width - 2 * rw
    fill_height = height - pitch
    slat = {"name": "Slat", "mesh": slat_mesh(name + "_slat", inner, 0.0035, pitch * 1.05, 72, shape),
            "components": [{"type": "RendererReference"}, paint("slat", 0)]}
    slats = {"name": "Slats", "r": euler(z=180.0),  # laid from the bottom up, so closed slats pack under the head box
             "components": [box((inner, fill_height, pitch)),
                            {"type": "RepeatAxeFillBehaviour", "_axe": "Y", "_elementMeshRenderer": "Hanging/Slats/Slat",
                             "_rendererSize": pitch, "_pivotAdjust": pitch * 0.5},
                            {"type": "ShutterAnimator", "_axe": "Y", "_identifier": "anim/blind_lower",
                             "_repeatAxeBehaviour": "Hanging/Slats", "slideDistance": pitch,
                             "BlendShapeCurve": [[0.0, 0.0], [0.85, 0.0], [1.0, 1.0]], "_title": "ANIM_BLIND_LOWER"}],
             "children": [slat]}
    bar_h, bar_d = 0.035, 0.07
    bottom_bar = {"name": "BottomBar", "mesh": bar_mesh(name + "_bar", (inner, bar_h, bar_d), "x", 0.012),
                  "t": (0.0, -height / 2 + bar_h / 2, 0.0),
                  "components": [box((inner, bar_h, bar_d)), {"type": "ScaleAxeBehaviour", "_axe": "X"},
                                 {"type": "SnapEdgeBoneBehaviour", "_axe": "Y"},
                                 {"type": "TranslationAnimator", "_axe": "Y", "_identifier": "anim/blind_lower",
                                  "_reverse": True, "_minValue": -height / 2 + bar_h / 2,
                                  "_maxValue": height / 2 - hb - bar_h / 2},
                                 paint("frame", 1)]}

    def rail(side):
        x = side * (width / 2 - rw / 2)
        return {"name": "Rail" + ("Left" if side < 0 else "Right"), "t": (x, -hb / 2, 0.0),
                "mesh": (bar_mesh(name + "_rail", (0.008, height - hb, 0.008), "y", 0.0039, seg=2) if wires
                         else bar_mesh(name + "_rail", (rw, height - hb, rd), "y", 0.008)),
                "components": [box((rw, height - hb, rd)), {"type": "SnapAxeBehaviour", "_axe": "X", "_snapTo": "Nearest"},
                               {"type": "ScaleAxeBehaviour", "_axe": "Y", "ignoreLocalScale": True}, paint("frame", 1)]}

    def tape(side):
        """A lifting tape in front of the slats, 15 cm in from the rail, shortening as the blind rises."""
        return {"name": "Tape" + ("Left" if side < 0 else "Right"),
                "t": (side * (inner / 2 - 0.15), -hb / 2, -pitch * 0.55),
                "mesh": box_mesh(name + "_tape", (0.012, height - hb, 0.002), "Tape"),
                "components": [box((0.012, height - hb, 0.002)),
                               {"type": "SnapAxeBehaviour", "_axe": "X", "_snapTo": "Nearest"},
                               {"type": "ScaleAnimator", "_axe": "Y", "_snapTo": "Max", "_minValue": 0.02,
                                "_identifier": "anim/blind_lower"}]}

    head = {"name": "Box", "t": (0.0, height / 2 - hb / 2, 0.0), "mesh": bar_mesh(name + "_head", (width, hb, depth), "x", 0.03, seg=4),
            "components": [box((width, hb, depth)), {"type": "ScaleAxeBehaviour", "_axe": "X"},
                           {"type": "SnapAxeBehaviour", "_axe": "Y", "_snapTo": "Nearest"}, paint("frame", 1)]}
    root = {"name": name, "layer": "Product", "components": [
        box((width, height, depth)),
        product([{"title": "COLOR_TITLE_LAMEL", "colorSchemes": schemes["slat"]},
                 {"title": "COLOR_TITLE_CONSTRUCTION", "colorSchemes": schemes["frame"]}],
                ["anim/blind_lower", "anim/slat_tilt"], (width, height, depth), min_size, max_size, False, True,
                ao=False),
        # The slats' tilt, open at 0, 45 degrees at a half, closed at 1, through the shutter.
        {"type": "SlatTiltAnimator", "_identifier": "anim/slat_tilt", "_shutter": "Hanging/Slats"}],
        "children": [part("HeadBox", [], [head]), part("Rails", [], [rail(-1), rail(1)]),
                     part("Hanging", [], [slats, bottom_bar, tape(-1), tape(1)])]}
    return root


AWNING_PITCH = 15.0  # degrees of the fabric below the horizontal, kept while the awning extends
ARM_MIN = 0.05  # metres of arm and fabric out of the cassette when retracted


def awning(name, width, height, depth, min_size, max_size, schemes, deluxe):
    ch, cd, fbd = 0.2, 0.25, 0.1
    y = height / 2 - ch / 2
    length = depth - cd - fbd
    zc = (fbd - cd) / 2
    slope = math.tan(math.radians(AWNING_PITCH))
    drop = length * slope  # of the front bar below the cassette when fully out
    # The shape's weight at the shortest extension, so that the slope holds over the whole movement.
    # The drop follows the depth too ("_slopeAxe"), so that a deeper or shallower awning keeps the pitch.
    pitch_weights = {"_minValue": round(100.0 * ARM_MIN / length, 4), "_maxValue": 100.0,
                     "_slopeAxe": "Z", "_slopeFixedLength": round(cd + fbd, 6)}

    def sinks(y0):
        return {"type": "SimpleTranslationAnimator", "_axe": "Y", "_identifier": "anim/awning_extend",
                "_minValue": round(y0 - ARM_MIN * slope, 6), "_maxValue": round(y0 - drop, 6),
                "_animationCurve": [[0.0, 0.0], [1.0, 1.0]],
                "_slopeAxe": "Z", "_slopeFixedLength": round(cd + fbd, 6)}
    # A full cassette closes round the rolled fabric; a semi-cassette is a shallower hood over it,
    # the roll of fabric showing underneath.
    hood_h = ch if deluxe else ch * 0.55
    housing = {"name": "Housing", "t": (0.0, y, depth / 2 - cd / 2),
               "mesh": bar_mesh(name + "_housing", (width, hood_h, cd), "x", 0.07 if deluxe else 0.02, "Shaded", seg=5,
                                center=(0.0, (ch - hood_h) / 2, 0.0)),
               "components": [box((width, ch, cd)), {"type": "ScaleAxeBehaviour", "_axe": "X"},
                              {"type": "SnapAxeBehaviour", "_axe": "Z", "_snapTo": "Nearest"}, paint("frame", 0)]}
    def cap(side):
        return {"name": "EndCap" + ("Left" if side < 0 else "Right"), "t": (side * (width / 2 - 0.01), y, depth / 2 - cd / 2),
                "mesh": box_mesh(name + "_cap", (0.02, ch + 0.02, cd + 0.02)),
                "components": [box((0.02, ch + 0.02, cd + 0.02)), {"type": "SnapAxeBehaviour", "_axe": "X", "_snapTo": "Nearest"},
                               {"type": "SnapAxeBehaviour", "_axe": "Z", "_snapTo": "Nearest"}, paint("frame", 0)]}

    cassette = [housing, cap(-1), cap(1)]
    if not deluxe:
        tube = 0.09
        cassette.append({"name": "Roll", "t": (0.0, y - ch / 2 + tube / 2 + 0.01, depth / 2 - cd / 2),
                         "mesh": bar_mesh(name + "_roll", (width - 0.1, tube, tube), "x", tube / 2 - 0.001, "Fabric", seg=4),
                         "components": [box((width - 0.1, tube, tube)), {"type": "ScaleAxeBehaviour", "_axe": "X"},
                                        {"type": "SnapAxeBehaviour", "_axe": "Z", "_snapTo": "Nearest"},
                                        tile((width - 0.1, math.pi * tube)), paint("fabric", 1, ignore_ao=True)]})
    if deluxe:
        cassette.append({"name": "Lid", "t": (0.0, y - ch / 2, depth / 2 - cd), "mesh": bar_mesh(name + "_lid", (width, 0.015, 0.1), "x", 0.006),
                         "components": [box((width, 0.015, 0.1)), {"type": "ScaleAxeBehaviour", "_axe": "X"},
                                        {"type": "SnapAxeBehaviour", "_axe": "Z", "_snapTo": "Nearest"},
                                        {"type": "RotationAnimator", "_axe": "X", "_identifier": "anim/awning_extend",
                                         "_minValue": 0.0, "_maxValue": 30.0},
                                        paint("frame", 0)]})
    else:
        # The hood overhangs the roll at the front and the sides, flush with the wall behind.
        cassette.append({"name": "Hood", "t": (0.0, height / 2 - 0.01, depth / 2 - cd / 2 - 0.01),
                         "mesh": bar_mesh(name + "_hood", (width + 0.04, 0.02, cd + 0.02), "x", 0.009),
                         "components": [box((width + 0.04, 0.02, cd + 0.02)), {"type": "ScaleAxeBehaviour", "_axe": "X"},
                                        {"type": "SnapAxeBehaviour", "_axe": "Z", "_snapTo": "Nearest"}, paint("frame", 0)]})
    cloth = {"name": "Cloth", "t": (0.0, y, zc),
             "mesh": pitched_mesh(name + "_cloth", (width - 0.1, 0.008, length), drop, "Fabric"),
             "components": [box((width - 0.1, 0.008, length)), {"type": "ScaleAxeBehaviour", "_axe": "X"},
                            {"type": "ScaleAnimator", "_axe": "Z", "_snapTo": "Max", "_minValue": ARM_MIN,
                             "_identifier": "anim/awning_extend"},
                            dict({"type": "BlendShapeAnimator", "_identifier": "anim/awning_extend"}, **pitch_weights),
                            tile((width - 0.1, length)), paint("fabric", 1, ignore_ao=True)]}
    bar = {"name": "FrontBar", "t": (0.0, y, -depth / 2 + fbd / 2), "mesh": bar_mesh(name + "_bar", (width, 0.09, fbd), "x", 0.03, "Shaded", seg=4),
           "components": [box((width, 0.09, fbd)), {"type": "ScaleAxeBehaviour", "_axe": "X"},
                          {"type": "SnapEdgeBoneBehaviour", "_axe": "Z"},
                          {"type": "TranslationAnimator", "_axe": "Z", "_reverse": True, "_identifier": "anim/awning_extend",
                           "_minValue": -depth / 2 + fbd / 2, "_maxValue": depth / 2 - cd - fbd / 2},
                          sinks(y), paint("frame", 0)]}

    def arm(side):
        return {"name": "Arm" + ("Left" if side < 0 else "Right"), "t": (side * (width / 2 - 0.2), y - 0.06, zc),
                "mesh": pitched_mesh(name + "_arm", (0.06, 0.045, length), drop, "Frame", rounded=0.018),
                "components": [box((0.06, 0.045, length)), {"type": "SnapAxeBehaviour", "_axe": "X", "_snapTo": "Nearest"},
                               {"type": "ScaleAnimator", "_axe": "Z", "_snapTo": "Max", "_minValue": ARM_MIN,
                                "_identifier": "anim/awning_extend"},
                               dict({"type": "BlendShapeAnimator", "_identifier": "anim/awning_extend"}, **pitch_weights),
                               paint("frame", 0)]}

    arms = [bar, arm(-1), arm(1)]
    # Both models show the arms' elbows; the full cassette also has a valance.
    elbow = lambda side: {"name": "Elbow" + ("Left" if side < 0 else "Right"),  # noqa: E731
                          "t": (length / 2, 0.0, side * (width / 2 - 0.2)),
                          "mesh": bar_mesh(name + "_elbow", (0.09, 0.07, 0.07), "y", 0.03, seg=4), "components": [paint("frame", 0)]}
    arms.append({"name": "ElbowRig", "t": (0.0, y - 0.06, depth / 2 - cd), "r": euler(y=90.0, z=-AWNING_PITCH),  # x towards the front, down the pitch
                 "components": [{"type": "StretchArmsToPointBehaviour", "_axe": "X", "_snapTo": "Arms/FrontBar",
                                 "_arm1": "Arms/ElbowRig/ElbowLeft", "_arm2": "Arms/ElbowRig/ElbowRight"}],
                 "children": [elbow(-1), elbow(1)]})
    if deluxe:
        arms.append({"name": "Valance", "t": (0.0, y - 0.13, -depth / 2 + fbd / 2),
                     "mesh": valance_mesh(name + "_valance", width - 0.1, 0.16),
                     "components": [box((width - 0.1, 0.16, 0.01)), {"type": "ScaleAxeBehaviour", "_axe": "X"},
                                    {"type": "SnapTranslationAnimator", "_axe": "Z", "snapTo": "Arms/FrontBar",
                                     "offsetCorrection": -0.01, "_identifier": "anim/awning_extend"},
                                    sinks(y - 0.13),
                                    {"type": "BlendShapeAnimator", "_identifier": "anim/awning_extend",
                                     "_minValue": 0.0, "_maxValue": 60.0},
                                    tile((width - 0.1, 0.16)), paint("fabric", 1, ignore_ao=True)]})
    return {"name": name, "layer": "Product", "components": [
        box((width, height, depth)),
        product([{"title": "COLOR_TITLE_CONSTRUCTION", "colorSchemes": schemes["frame"]},
                 {"title": "COLOR_TITLE_FABRIC", "colorSchemes": schemes["fabric"]}],
                ["anim/awning_extend"], (width, height, depth), min_size, max_size, False, True)],
        "children": [part("Cassette", [], cassette), part("Fabric", [], [cloth]), part("Arms", [], arms)]}


def pergola_frame(name, width, height, depth, pw, bh):
    def post(side):
        return {"name": "Post" + ("Left" if side < 0 else "Right"), "t": (side * (width / 2 - pw / 2), 0.0, -depth / 2 + pw / 2),
                "mesh": bar_mesh(name + "_post", (pw, height, pw), "y", 0.018, "Shaded"),
                "components": [box((pw, height, pw)), {"type": "SnapAxeBehaviour", "_axe": "X", "_snapTo": "Nearest"},
                               {"type": "SnapAxeBehaviour", "_axe": "Z", "_snapTo": "Nearest"}, paint("frame", 0)]}

    y = height / 2 - bh / 2

    def beam(bname, t, size, stretch, holds):
        comps = [box(size), {"type": "ScaleAxeBehaviour", "_axe": stretch}]
        comps += [{"type": "SnapAxeBehaviour", "_axe": a, "_snapTo": "Nearest"} for a in holds]
        return {"name": bname, "t": t, "mesh": bar_mesh(name + "_" + bname, size, stretch.lower(), 0.012, "Shaded"), "components": comps + [paint("frame", 0)]}

    beams = [beam("FrontBeam", (0.0, y, -depth / 2 + pw / 2), (width, bh, pw), "X", ["Y", "Z"]),
             beam("WallBeam", (0.0, y, depth / 2 - pw / 2), (width, bh, pw), "X", ["Y", "Z"]),
             beam("SideLeft", (-width / 2 + pw / 2, y, 0.0), (pw, bh, depth - 2 * pw), "Z", ["X", "Y"]),
             beam("SideRight", (width / 2 - pw / 2, y, 0.0), (pw, bh, depth - 2 * pw), "Z", ["X", "Y"])]
    return [post(-1), post(1)], beams


def pergola_lamellas(name, width, height, depth, min_size, max_size, schemes):
    pw, bh = 0.16, 0.24
    posts, beams = pergola_frame(name, width, height, depth, pw, bh)
    inner_w, inner_d = width - 2 * pw, depth - 2 * pw
    # The rain from the closed lamellas runs into a gutter under the front beam, down the posts.
    beams.append({"name": "Gutter", "t": (0.0, height / 2 - bh - 0.04, -depth / 2 + pw / 2),
                  "mesh": bar_mesh(name + "_gutter", (width, 0.07, 0.12), "x", 0.025, "Shaded"),
                  "components": [box((width, 0.07, 0.12)), {"type": "ScaleAxeBehaviour", "_axe": "X"},
                                 {"type": "SnapToPointBehaviour", "_axe": "Z", "_snapTo": "Posts/PostLeft"},
                                 paint("frame", 0)]})
    lamella = {"name": "Lamella", "mesh": profile_mesh(name + "_lamella", inner_w, lamella_section(0.2, 0.03), "x", "Lamella"),
               "components": [{"type": "RotationAnimator", "_axe": "X", "_identifier": "anim/lamellas_open",
                               "_minValue": 0.0, "_maxValue": 80.0}, paint("lamella", 1)]}
    lamellas = {"name": "Lamellas", "t": (0.0, height / 2 - bh / 2, 0.0),
                "components": [box((inner_w, 0.05, inner_d)), {"type": "ScaleAxeBehaviour", "_axe": "X"},
                               {"type": "SnapAxeBehaviour", "_axe": "Y", "_snapTo": "Nearest"},
                               {"type": "RepeatAxeBehaviour", "_axe": "Z", "_element": "Roof/Lamellas/Lamella",
                                "_elementDistance": 0.2, "_hasBorderElements": True}],
                "children": [lamella]}
    # The side screen rolls down from a box under the left side beam, its weighted bottom bar
    # first; the front stays open to the view.
    sb = 0.09  # screen box, square
    drop_h = height - bh - sb
    xs = -width / 2 + pw / 2
    run = inner_d
    screen_box = {"name": "ScreenBox", "t": (xs, height / 2 - bh - sb / 2, 0.0),
                  "mesh": bar_mesh(name + "_screenbox", (sb, sb, run), "z", 0.03, seg=4),
                  "components": [box((sb, sb, run)), {"type": "ScaleAxeBehaviour", "_axe": "Z"},
                                 {"type": "SnapAxeBehaviour", "_axe": "X", "_snapTo": "Nearest"},
                                 {"type": "SnapAxeBehaviour", "_axe": "Y", "_snapTo": "Nearest"}, paint("frame", 0)]}
    cloth = {"name": "ScreenCloth", "t": (xs, -bh / 2 - sb / 2, 0.0),
             "mesh": box_mesh(name + "_screencloth", (0.004, drop_h, run - 0.04), "Screen"),
             "components": [box((0.004, drop_h, run - 0.04)), {"type": "ScaleAxeBehaviour", "_axe": "Z"},
                            {"type": "SnapAxeBehaviour", "_axe": "X", "_snapTo": "Nearest"},
                            {"type": "ScaleAnimator", "_axe": "Y", "_snapTo": "Max", "_minValue": 0.03,
                             "_identifier": "anim/screen_slide"},
                            paint("screen", 0, ignore_ao=True)]}
    bar_h = 0.04
    bottom = {"name": "ScreenBar", "t": (xs, -height / 2 + bar_h / 2, 0.0),
              "mesh": bar_mesh(name + "_screenbar", (0.03, bar_h, run - 0.02), "z", 0.012),
              "components": [box((0.03, bar_h, run - 0.02)), {"type": "ScaleAxeBehaviour", "_axe": "Z"},
                             {"type": "SnapAxeBehaviour", "_axe": "X", "_snapTo": "Nearest"},
                             {"type": "SnapEdgeBoneBehaviour", "_axe": "Y"},
                             {"type": "TranslationAnimator", "_axe": "Y", "_identifier": "anim/screen_slide",
                              "_reverse": True, "_minValue": -height / 2 + bar_h / 2,
                              "_maxValue": height / 2 - bh - sb - bar_h / 2},
                             paint("frame", 0)]}
    return {"name": name, "layer": "Product", "components": [
        box((width, height, depth)),
        product([{"title": "COLOR_TITLE_CONSTRUCTION", "colorSchemes": schemes["frame"]},
                 {"title": "COLOR_TITLE_LAMEL", "colorSchemes": schemes["lamella"]}],
                ["anim/lamellas_open", "anim/screen_slide"], (width, height, depth), min_size, max_size, True, False)],
        "children": [part("Posts", [], posts), part("Frame", [], beams), part("Roof", [], [lamellas]),
                     part("Screen", [], [screen_box, cloth, bottom])]}


def pergola_sliding(name, width, height, depth, min_size, max_size, schemes):
    pw, bh = 0.14, 0.2
    posts, beams = pergola_frame(name, width, height, depth, pw, bh)
    inner_w, inner_d = width - 2 * pw, depth - 2 * pw
    beams.append({"name": "Gutter", "t": (0.0, height / 2 - bh - 0.04, -depth / 2 + pw / 2),
                  "mesh": bar_mesh(name + "_gutter", (width, 0.06, 0.1), "x", 0.02),
                  "components": [box((width, 0.06, 0.1)), {"type": "ScaleAxeBehaviour", "_axe": "X"},
                                 {"type": "SnapToPointBehaviour", "_axe": "Z", "_snapTo": "Posts/PostLeft"},
                                 paint("frame", 0)]})
    y = height / 2 - bh / 2 + 0.02
    bow = {"name": "Bow", "mesh": box_mesh(name + "_bow", (inner_w, 0.07, 0.3), "Fabric"),
           "components": [tile((inner_w, 0.3)), paint("fabric", 1, ignore_ao=True)]}
    folds = {"name": "Folds", "t": (0.0, y, 0.0),
             "components": [box((inner_w, 0.07, inner_d)), {"type": "ScaleAxeBehaviour", "_axe": "X"},
                            {"type": "SnapAxeBehaviour", "_axe": "Y", "_snapTo": "Nearest"},
                            {"type": "RepeatAxeBehaviour", "_axe": "Z", "_element": "Roof/Folds/Bow",
                             "_elementDistance": 0.35, "_hasBorderElements": True},
                            {"type": "RepeaterAnimator", "_axe": "Z", "_snapTo": "Max", "_minValue": 0.45,
                             "_identifier": "anim/roof_slide"}],
             "children": [bow]}
    carriage = {"name": "Carriage", "t": (0.0, y + 0.03, 0.0), "mesh": bar_mesh(name + "_carriage", (inner_w, 0.05, 0.08), "x", 0.015),
                "components": [{"type": "ScaleAxeBehaviour", "_axe": "X"}, box((inner_w, 0.05, 0.08)),
                               {"type": "SimpleTranslationAnimator", "_axe": "Z", "_identifier": "anim/roof_slide",
                                # at the front of the folds: their shortest length from the wall to all of it
                                "_minValue": inner_d / 2 - 0.45, "_maxValue": -inner_d / 2,
                                "_animationCurve": [[0.0, 0.0], [1.0, 1.0]]},
                               paint("frame", 0)]}
    cover = {"name": "Cover", "mesh": box_mesh(name + "_cover", (inner_w, 0.01, 0.4), "Fabric"),
             "components": [{"type": "ScaleAxeSimpleBehaviour", "_axe": "X"},
                            tile((inner_w, 0.4)), paint("fabric", 1, ignore_ao=True)]}
    # The rail keeps its own width; the cover under it stretches with the product again.
    rail = {"name": "CoverRail", "t": (0.0, height / 2 + 0.02, depth / 2 - pw - 0.2),
            "components": [{"type": "SnapEdgeBoneBehaviour", "_axe": "X"},
                           {"type": "SnapAxeBehaviour", "_axe": "Z", "_snapTo": "Nearest"}],
            "children": [cover]}
    return {"name": name, "layer": "Product", "components": [
        box((width, height, depth)),
        product([{"title": "COLOR_TITLE_CONSTRUCTION", "colorSchemes": schemes["frame"]},
                 {"title": "COLOR_TITLE_FABRIC", "colorSchemes": schemes["fabric"]}],
                ["anim/roof_slide"], (width, height, depth), min_size, max_size, True, False)],
        "children": [part("Posts", [], posts), part("Frame", [], beams), part("Roof", [], [folds, carriage, rail])]}


# ---------------------------------------------------------------- facing the street

# Component fields that hold a signed coordinate along the axis named in "_axe".
_ALONG_AXIS = {"TranslationAnimator": ("_minValue", "_maxValue"), "SimpleTranslationAnimator": ("_minValue", "_maxValue"),
               "SnapTranslationAnimator": ("offsetCorrection",)}
_SNAP_SIDES = {"Max": "Min", "Min": "Max"}


def _mirror_mesh(m, done):
    if id(m) in done:
        return
    done.add(id(m))
    flip = lambda v: (v[0], v[1], -v[2])  # noqa: E731
    m.positions = [flip(p) for p in m.positions]
    m.normals = [flip(n) for n in m.normals]
    m.targets = [(name, [flip(d) for d in dp], [flip(d) for d in dn]) for name, dp, dn in m.targets]


def _mirror_component(c):
    c = dict(c)
    kind, axe = c.get("type"), c.get("_axe", "X")
    if kind == "BoxVolume" and "center" in c:
        c["center"] = [c["center"][0], c["center"][1], -c["center"][2]]
    if axe != "Z":
        if kind == "RotationAnimator" and axe in ("X", "Y"):  # turning about an axis in the mirror
            c["_minValue"], c["_maxValue"] = -c.get("_minValue", 0.0), -c.get("_maxValue", 1.0)
        return c
    if kind in ("ScaleAnimator", "RepeaterAnimator"):
        c["_snapTo"] = _SNAP_SIDES[c.get("_snapTo", "Max")]
    if kind == "TranslationAnimator":
        # Distances from the faces swap ends, and with them the direction of the movement.
        c["_minValue"], c["_maxValue"] = -c.get("_maxValue", 1.0), -c.get("_minValue", 0.0)
        c["_reverse"] = not c.get("_reverse", False)
        return c
    for field in _ALONG_AXIS.get(kind, ()):
        if field in c:
            c[field] = -c[field]
    return c


def face_street(props, done=None):
    """The model mirrored front to back (z negated): what was written against the wall at +Z stands
    against it at -Z, its front towards the viewer."""
    done = set() if done is None else done
    out = dict(props)
    if "t" in props:
        x, y, z = props["t"]
        out["t"] = (x, y, -z)
    if "r" in props:
        w, x, y, z = props["r"]
        out["r"] = (w, -x, -y, z)
    if "mesh" in props:
        _mirror_mesh(props["mesh"], done)
    if "components" in props:
        out["components"] = [_mirror_component(c) for c in props["components"]]
    if "children" in props:
        out["children"] = [face_street(c, done) for c in props["children"]]
    return out


def off_the_wall(root):
    """The root node at the middle of the back face: the root's box and every part move forward by
    half the depth. The parts keep their places around the box's centre, as the axis behaviours
    measure them."""
    out = dict(root)
    comps = [dict(c) for c in root["components"]]
    box_volume = next(c for c in comps if c["type"] == "BoxVolume")
    half = box_volume["size"][2] * 0.5
    box_volume["center"] = [0.0, 0.0, round(half, 6)]
    out["components"] = comps
    out["children"] = []
    for child in root.get("children", []):
        x, y, z = child.get("t", (0.0, 0.0, 0.0))
        out["children"].append(dict(child, t=(x, y, z + half)))
    return out


# ---------------------------------------------------------------- catalogue

def main():
    terms = {
        "COLOR_TITLE_CONSTRUCTION": ("Frame", "Gestell"),
        "COLOR_TITLE_FABRIC": ("Fabric", "Tuch"),
        "COLOR_TITLE_LAMEL": ("Slats", "Lamellen"),
        "FAMILY_EXTERNAL_BLINDS": ("External blinds", "Raffstoren"),
        "FAMILY_AWNINGS": ("Awnings", "Markisen"),
        "FAMILY_PERGOLAS": ("Pergolas", "Pergolen"),
        "CATALOGUE_MOVEMENTS": ("Movements", "Bewegungen"),
        "CATALOGUE_SIZE_LIMITS": ("width {[minWidth]} to {[maxWidth]}, height {[minHeight]} to {[maxHeight]}, "
                                  "depth {[minDepth]} to {[maxDepth]}",
                                  "Breite {[minWidth]} bis {[maxWidth]}, Höhe {[minHeight]} bis {[maxHeight]}, "
                                  "Tiefe {[minDepth]} bis {[maxDepth]}"),
    }
    for _, (term, en, de) in ANIMATIONS.items():
        terms[term] = (en, de)
    colour_assets, schemes = colour_catalogue(terms)

    models = os.path.join(CONTENT, "models")
    os.makedirs(os.path.join(models, "textures"), exist_ok=True)
    write_png(os.path.join(models, "textures", "ao_soft.png"), 32, 32,
              lambda x, y: (*(int(255 * (0.72 + 0.28 * math.sin(math.pi * (y + 0.5) / 32))),) * 3, 255))
    write_png(os.path.join(models, "textures", "weave.png"), 32, 32, weave((0.9, 0.88, 0.82)))

    catalogue = [
        ("ExternalBlinds", "FAMILY_EXTERNAL_BLINDS", [
            ("blind_venta80", "PRODUCT_VENTA80_TITLE", "Venta 80", "Venta 80",
             "PRODUCT_TYPE_RAFFSTORE", "External venetian blind", "Raffstore",
             lambda: blind("VENTA80", 1.2, 1.6, 0.16, 0.08, (0.6, 0.5, 0.16), (4.5, 4.0, 0.16), schemes)),
            ("blind_venta60", "PRODUCT_VENTA60_TITLE", "Venta 60 Z", "Venta 60 Z",
             "PRODUCT_TYPE_RAFFSTORE_Z", "External blind with Z-shaped slats", "Raffstore mit Z-Lamellen",
             lambda: blind("VENTA60", 1.0, 1.4, 0.13, 0.06, (0.5, 0.5, 0.13), (3.5, 3.5, 0.13), schemes,
                           shape="z", wires=True)),
        ]),
        ("Awnings", "FAMILY_AWNINGS", [
            ("awning_casa", "PRODUCT_CASA_TITLE", "Casa", "Casa",
             "PRODUCT_TYPE_CASSETTE_AWNING", "Full-cassette awning", "Kassettenmarkise",
             lambda: awning("CASA", 3.5, 0.5, 2.5, (2.0, 0.5, 1.5), (7.0, 0.5, 4.0), schemes, True)),
            ("awning_sola", "PRODUCT_SOLA_TITLE", "Sola", "Sola",
             "PRODUCT_TYPE_SEMI_CASSETTE_AWNING", "Semi-cassette awning", "Halbkassettenmarkise",
             lambda: awning("SOLA", 3.0, 0.45, 2.0, (2.0, 0.45, 1.5), (6.0, 0.45, 3.5), schemes, False)),
        ]),
        ("Pergolas", "FAMILY_PERGOLAS", [
            ("pergola_arbo", "PRODUCT_ARBO_TITLE", "Arbo", "Arbo",
             "PRODUCT_TYPE_LAMELLA_PERGOLA", "Pergola with rotating lamellas", "Lamellenpergola",
             lambda: pergola_lamellas("ARBO", 3.5, 2.6, 3.0, (2.0, 2.2, 2.0), (6.0, 3.0, 5.0), schemes)),
            ("pergola_vela", "PRODUCT_VELA_TITLE", "Vela", "Vela",
             "PRODUCT_TYPE_SLIDING_ROOF_PERGOLA", "Pergola with sliding fabric roof", "Pergola mit Faltdach",
             lambda: pergola_sliding("VELA", 4.0, 2.5, 3.5, (2.5, 2.2, 2.0), (7.0, 3.0, 6.0), schemes)),
        ]),
    ]
    icon_colours = {"ExternalBlinds": (0.56, 0.6, 0.62), "Awnings": (0.8, 0.45, 0.3), "Pergolas": (0.35, 0.45, 0.4)}
    families = []
    for family, family_term, entries in catalogue:
        products = []
        for file, title, en, de, type_term, type_en, type_de, build in entries:
            terms[title] = (en, de)
            terms[type_term] = (type_en, type_de)
            g = Gltf(file)
            g.node(off_the_wall(face_street(build())))
            g.write(models)
            icon = "catalogue/icons/%s.png" % file
            c = icon_colours[family]
            # A placeholder until tools/make_product_icons.py has drawn the model's icon.
            if not os.path.exists(os.path.join(CONTENT, icon)):
                write_png(os.path.join(CONTENT, icon), 64, 64,
                          lambda x, y, c=c: (*rgb255(c), 255) if 8 <= x < 56 and 8 <= y < 56 else (0, 0, 0, 0))
            products.append({"icon": icon, "title": title, "type": type_term, "prefab": "models/" + file})
        families.append({"type": "ProductFamily", "id": "catalogue/" + family, "_familyName": family,
                         "_title": family_term, "_products": products})

    def dump(path, assets):
        with open(os.path.join(CONTENT, path), "w") as f:
            json.dump({"assets": assets}, f, indent=1, ensure_ascii=False)
            f.write("\n")

    dump("catalogue/colors.assets.json", colour_assets)
    dump("catalogue/animations.assets.json",
         [{"type": "AnimationIdentifier", "id": aid, "_title": term} for aid, (term, _, _) in ANIMATIONS.items()])
    dump("catalogue/families.assets.json", families)

    for lang, k in (("en", 0), ("de", 1)):
        path = os.path.join(CONTENT, "localization", lang + ".json")
        table = {}
        if os.path.exists(path):
            with open(path) as f:
                table = json.load(f)
        for term, texts in terms.items():
            table[term] = texts[k]
        with open(path, "w") as f:
            json.dump(table, f, indent=2, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
