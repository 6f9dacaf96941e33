// Pixel rules for a race frame as the screen shows it (the desktop's screenshot tests use the
// same ones): sky above, a grey road with lane markings across the lower middle, the player's
// car on it, and the HUD's texts in the corners. The frame is { width, height, pixels (RGBA) }.

function rgb(frame, x, y) {
  const i = (y * frame.width + x) * 4;
  return { r: frame.pixels[i], g: frame.pixels[i + 1], b: frame.pixels[i + 2] };
}
const luminance = (c) => Math.floor((c.r * 3 + c.g * 6 + c.b) / 10);
const spread = (c) => Math.max(c.r, c.g, c.b) - Math.min(c.r, c.g, c.b);

function hue(c) {
  const max = Math.max(c.r, c.g, c.b), min = Math.min(c.r, c.g, c.b);
  if (max === min) {
    return 0;
  }
  const d = max - min;
  let h = max === c.r ? (c.g - c.b) / d : max === c.g ? 2 + (c.b - c.r) / d : 4 + (c.r - c.g) / d;
  h *= 60;
  return h < 0 ? h + 360 : h;
}

// A region as fractions of the frame: [x0, y0, x1, y1].
function box(frame, [x0, y0, x1, y1]) {
  const px = (f) => Math.min(frame.width - 1, Math.max(0, Math.floor(f * frame.width)));
  const py = (f) => Math.min(frame.height - 1, Math.max(0, Math.floor(f * frame.height)));
  return { x0: px(x0), y0: py(y0), x1: px(x1), y1: py(y1) };
}

function count(frame, region, predicate) {
  const b = box(frame, region);
  let n = 0;
  for (let y = b.y0; y < b.y1; ++y) {
    for (let x = b.x0; x < b.x1; ++x) {
      n += predicate(rgb(frame, x, y)) ? 1 : 0;
    }
  }
  return n;
}

function area(frame, region) {
  const b = box(frame, region);
  return (b.x1 - b.x0) * (b.y1 - b.y0);
}

// Rows crossed by at least 4 thin strokes (runs of 1..8 pixels standing out by more than 80 levels
// of luminance from two pixels to their left and coming back within 50): glyph stems make them;
// scenery, plain panels and lane lines do not.
function textRows(frame, region) {
  const b = box(frame, region);
  let rows = 0;
  for (let y = b.y0; y < b.y1; ++y) {
    let strokes = 0;
    for (let x = b.x0 + 2; x + 9 < b.x1; ++x) {
      const before = luminance(rgb(frame, x - 2, y));
      if (Math.abs(luminance(rgb(frame, x, y)) - before) <= 80) {
        continue;
      }
      for (let len = 1; len <= 8; ++len) {
        if (Math.abs(luminance(rgb(frame, x + len, y)) - before) < 50) {
          ++strokes;
          x += len;
          break;
        }
      }
    }
    rows += strokes >= 4 ? 1 : 0;
  }
  return rows;
}

export function checkRaceFrame(frame) {
  const results = [];
  const add = (ok, what, detail) => results.push({ ok, what, detail });

  const sky = [0.35, 0.0, 0.65, 0.08];
  const skyLike = (c) => c.b > c.r + 25 && c.b + 5 >= c.g && luminance(c) > 90;
  const skyCount = count(frame, sky, skyLike);
  add(skyCount > area(frame, sky) * 0.7, "the frame shows the sky at the top", `${skyCount} of ${area(frame, sky)} pixels`);

  const road = [0.3, 0.45, 0.7, 0.7];
  const asphaltLike = (c) => spread(c) < 25 && luminance(c) > 25 && luminance(c) < 140;
  const asphalt = count(frame, road, asphaltLike);
  add(asphalt > area(frame, road) * 0.5, "the frame shows grey asphalt across the lower middle", `${asphalt} of ${area(frame, road)} pixels`);

  const markingsRegion = [0.3, 0.4, 0.7, 0.7];
  const markings = count(frame, markingsRegion, (c) => c.r > 190 && c.g > 150 && (c.b > 190 || c.b < 90));
  add(markings > 250 && markings < area(frame, markingsRegion) / 4, "the road has bright lane markings", `${markings} pixels`);

  const nearRoad = [0.4, 0.45, 0.7, 0.72];
  const car = count(frame, nearRoad, (c) => spread(c) > 70 && (hue(c) < 35 || hue(c) > 75));
  add(car > 800, "the player's car stands on the road near the bottom centre", `${car} car-coloured pixels`);

  const corners = [[0, 0, 0.33, 0.25], [0.67, 0, 1, 0.25], [0, 0.75, 0.33, 1], [0.67, 0.75, 1, 1]];
  const rows = corners.map((c) => textRows(frame, c));
  add(rows.filter((n) => n >= 8).length >= 2, "the HUD's texts stand in the corners", `text rows per corner: ${rows.join(" ")}`);
  return results;
}
