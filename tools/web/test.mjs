// Plays the browser build in headless Chromium: through the intro, the title and the tutorial into a
// run, to the game over, across reloads, and with the page hidden. Screenshots of the title, a run and
// the game over at a phone's and a laptop's size land in the output folder.
// usage: node test.mjs URL OUTPUT-DIR (tools/web/test runs it)
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [url, outDir] = process.argv.slice(2);
const storeFile = "/persistent/UserDefault.sqlite";
const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const laptop = { width: 1280, height: 800, deviceScaleFactor: 1, isMobile: false, hasTouch: false };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const problems = [];
const fail = (what) => { throw new Error(what); };

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "brumblet-chromium-"));
const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--enable-unsafe-swiftshader", `--user-data-dir=${profile}`];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
let page = null;
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args,
  userDataDir: profile });

try {
  page = await browser.newPage();
  page.on("console", (m) => { if (m.type() === "error") problems.push(`console error: ${m.text()}`); });
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("requestfailed", (r) => problems.push(`request failed: ${r.url()}`));

  // Where a point of the game's frame is on the page: x as a side offset from the middle (so it lands
  // on the same side whatever bars the page shape adds), y as a fraction of the height from the bottom.
  const spot = (side, fromBottom) => {
    const v = page.viewport();
    const halfFrame = Math.min(v.width, 0.45 * v.height) / 2;
    return { x: v.width / 2 + side * halfFrame * 0.5, y: v.height * (1 - fromBottom) };
  };
  const press = async (side, fromBottom) => {
    const p = spot(side, fromBottom);
    if (page.viewport().hasTouch) await page.touchscreen.touchStart(p.x, p.y);
    else { await page.mouse.move(p.x, p.y); await page.mouse.down(); }
  };
  const release = async () => {
    if (page.viewport().hasTouch) await page.touchscreen.touchEnd();
    else await page.mouse.up();
  };
  const tap = async (side, fromBottom) => { await press(side, fromBottom); await sleep(120); await release(); };

  const open = async (viewport) => {
    await page.setViewport(viewport);
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(() => typeof Module !== "undefined" && Module.calledRun, { timeout: 60000 });
    if (await page.$eval("#message", (m) => !m.hidden))
      fail(`the page shows "${await page.$eval("#message", (m) => m.textContent)}"`);
  };
  // The stored values, read with SQLite itself from a copy of the store file and its write-ahead log as
  // they are in the page's persistent folder.
  const stored = async () => {
    const files = await page.evaluate((file) => [file, file + "-wal"].filter((f) => FS.analyzePath(f).exists)
      .map((f) => [f.split("/").pop(), Array.from(FS.readFile(f))]), storeFile);
    const copyDir = fs.mkdtempSync(path.join(profile, "store-"));
    for (const [name, bytes] of files) fs.writeFileSync(path.join(copyDir, name), Buffer.from(bytes));
    const rows = execFileSync("python3", ["-c",
      "import json,sqlite3,sys; print(json.dumps(dict(sqlite3.connect(sys.argv[1]).execute('SELECT key, value FROM entries'))))",
      path.join(copyDir, path.basename(storeFile))]);
    fs.rmSync(copyDir, { recursive: true, force: true });
    return JSON.parse(rows);
  };
  const waitForStored = async (what, test, seconds) => {
    for (let i = 0; i < seconds * 4; ++i) {
      const values = await stored();
      if (test(values)) return values;
      await sleep(250);
    }
    fail(`timed out waiting for ${what}`);
  };
  const shot = async (name) => {
    const file = path.join(outDir, `${name}.png`);
    await page.screenshot({ path: file });
    return fs.readFileSync(file);
  };
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  // The guide stands still until the hinted move is made: "tap the left side" or "hold the right side";
  // the other move is ignored, so the two are offered in turn until the guide is done.
  const playTutorial = async () => {
    for (let i = 0; i < 30 && (await stored()).NEWGUIDE !== 1; ++i) {
      await sleep(600);
      await tap(-1, 0.5);
      await sleep(600);
      await press(1, 0.5);
      await sleep(1300);
      await release();
    }
  };
  const startRun = async (name) => {
    await tap(0, 0.17);
    await sleep(2500);
    await shot(`run-${name}`);
  };
  const waitForGameOver = async (name, deathsBefore) => {
    await waitForStored("the game over", (v) => (v.DEATH_COUNT || 0) > deathsBefore, 90);
    await sleep(2500);
    await shot(`game-over-${name}`);
    // Read again: the death is counted when it happens, the best score only once the game over shows.
    return stored();
  };

  // A first visit on a phone: the intro, the title, the tutorial, a run and its end.
  await open(phone);
  await sleep(8000);
  await tap(0, 0.5);
  await sleep(1500);
  await shot("title-phone");
  await tap(0, 0.17);
  await playTutorial();
  const afterTutorial = await stored();
  if (afterTutorial.NEWGUIDE !== 1) fail(`the tutorial did not finish: ${JSON.stringify(afterTutorial)}`);
  await sleep(1500);
  await shot("run-phone");
  // Runs without input until one scores: the spirits stay where they are and pass every block of their
  // own colour until the first one that is not. Half of such runs end on their first block with no
  // score, so sixteen runs leave a one-in-65,000 chance of none scoring (with six, one CI run in 64 failed).
  let ends = await waitForGameOver("phone", 0);
  for (let run = 1; run < 16 && !(ends.TOPSCORE > 0); ++run) {
    await tap(0, 0.355); // the game over's "again"
    ends = await waitForGameOver("phone", ends.DEATH_COUNT);
  }
  await sleep(1000); // the store is written back to the browser's storage after each change
  // As stored just before the reload: on a loaded machine the game over may show later than the sleeps.
  const best = (await stored()).TOPSCORE;
  if (!(best > 0)) fail(`no best score was stored after ${ends.DEATH_COUNT} runs`);

  // The same browser as a laptop: the reload keeps the best score and skips the intro.
  await open(laptop);
  const reloaded = await stored();
  if (reloaded.TOPSCORE !== best) fail(`the best score ${best} became ${reloaded.TOPSCORE} after a reload`);
  if (reloaded.OpenGameCount !== 2) fail(`the launch count after a reload is ${reloaded.OpenGameCount}`);
  await sleep(2000);
  await shot("title-laptop");
  await startRun("laptop");
  await waitForGameOver("laptop", reloaded.DEATH_COUNT);

  // A hidden page pauses the run: nothing on the canvas moves while it is hidden.
  await open(phone);
  await sleep(2000);
  await tap(0, 0.17);
  await sleep(1500);
  const moving = [await shot("hidden-before-1"), (await sleep(400), await shot("hidden-before-2"))];
  if (moving[0].equals(moving[1])) fail("the run does not move, so pausing cannot be seen");
  await setHidden(true);
  await sleep(300);
  const paused = [await shot("hidden-1"), (await sleep(1500), await shot("hidden-2"))];
  if (!paused[0].equals(paused[1])) fail("the run went on while the page was hidden");
  await setHidden(false);
  for (const f of ["hidden-before-1", "hidden-before-2", "hidden-1", "hidden-2"])
    fs.rmSync(path.join(outDir, `${f}.png`));
} catch (e) {
  problems.push(e.message);
  // What the page showed when it went wrong.
  if (page) await page.screenshot({ path: path.join(outDir, "failure.png") }).catch(() => {});
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

if (problems.length) {
  for (const p of problems) console.error(`web test: ${p}`);
  process.exit(1);
}
console.log(`web test: passed; screenshots in ${outDir}`);
