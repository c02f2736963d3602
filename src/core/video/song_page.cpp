/*
 * Builds a single HTML page that plays a drawing's SVG animation in step with its song, and writes
 * it to a file. The SVG text is fitted for use inside the page, then joined with the controls, the
 * song as a base64 data URL and a player script whose placeholders are replaced by this document's
 * numbers. The script finds the page's elements by their ids, so an id changed in the markup must
 * be changed in the script and in the style rules too.
 */
#include "core/video/song_page.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <span>

#include "core/common/base64.h"
#include "core/export/svg_animation.h"
#include "core/io/atomic_file.h"

namespace pirukado {

namespace {

// Builds a new string instead of replacing in place, so the ampersand of an entity just written is
// not escaped again. The bytes of a multi-byte UTF-8 character match none of the cases and pass
// through unchanged. Single quotes are kept, so the result suits element text and attributes in
// double quotes.
std::string HtmlEscaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The SVG as a part of the page: no XML declaration, and its rule for every element kept to
// the drawing's own elements.
std::string InlineSvg(std::string svg) {
  // Searching backwards from position 0 tests just the start of the text. The declaration is
  // removed up to and including the first line break; if there is none, npos + 1 wraps round to 0
  // and nothing is erased.
  if (svg.rfind("<?xml", 0) == 0) svg.erase(0, svg.find('\n') + 1);
  const std::string all = "<style>\n*{";
  // This must match the SVG writer's text exactly, line break included. If it is not found the
  // rule stays as it is and would reach the page's buttons and slider as well. Just the first
  // occurrence is changed.
  if (const auto at = svg.find(all); at != std::string::npos) {
    svg.replace(at, all.size(), "<style>\n#drawing svg *{");
  }
  return svg;
}

// The player: the song's clock (or the page's own while no song sounds) gives the time, and
// every animation of the drawing is paused and set to it on each screen refresh.
const char* const kPlayerScript = R"JS(
(function () {
  const LOOP = PAGE_LOOP_MS;
  const OFFSET = PAGE_OFFSET_MS / 1000;
  const audio = document.getElementById('song');
  if (audio) audio.volume = Math.min(1, PAGE_VOLUME / 100);
  const seekBar = document.getElementById('seek');
  const playButton = document.getElementById('play');
  const timeLabel = document.getElementById('time');
  let animations = [];
  let playing = false, base = 0, wall = 0, onSong = false;

  function total() {
    const song = audio && isFinite(audio.duration) ? audio.duration - OFFSET : 0;
    return Math.max(LOOP / 1000, song);
  }
  function position() {
    if (!playing) return base;
    if (onSong) return audio.currentTime - OFFSET;
    return base + (performance.now() - wall) / 1000;
  }
  function show(t) {
    if (animations.length === 0) {
      animations = document.getAnimations();
    }
    const ms = Math.max(0, Math.min(t * 1000, LOOP - 1));
    for (const a of animations) {
      a.pause();
      a.currentTime = ms;
    }
    const end = total();
    seekBar.max = String(Math.round(end * 1000));
    seekBar.value = String(Math.round(t * 1000));
    timeLabel.textContent = t.toFixed(2) + ' / ' + end.toFixed(2) + ' s';
    playButton.textContent = playing ? '\u275A\u275A' : '\u25B6';
    document.body.dataset.time = t.toFixed(3);
  }
  // The song sounds whenever the time lies within it.
  function startSongIfDue(t) {
    if (!audio || onSong || !isFinite(audio.duration)) return;
    const at = t + OFFSET;
    if (at < 0 || at >= audio.duration) return;
    audio.currentTime = at;
    onSong = true;
    const started = audio.play();
    if (started) {
      started.catch(function () {
        // No sound allowed or possible: the page's own clock goes on from here.
        if (onSong) {
          onSong = false;
          base = t;
          wall = performance.now();
        }
      });
    }
  }
  function play() {
    if (base >= total() - 0.001) base = 0;
    playing = true;
    wall = performance.now();
    onSong = false;
    startSongIfDue(base);
  }
  function pause() {
    base = position();
    playing = false;
    if (audio && onSong) audio.pause();
    onSong = false;
    show(base);
  }
  function seek(t) {
    const was = playing;
    if (was) pause();
    base = Math.max(0, Math.min(t, total()));
    if (was) play();
    show(base);
  }
  if (audio) {
    audio.addEventListener('ended', function () {
      if (playing && onSong) {
        onSong = false;
        base = audio.duration - OFFSET;
        wall = performance.now();
      }
    });
    audio.addEventListener('loadedmetadata', function () { show(position()); });
  }
  function frame() {
    if (playing) {
      let t = position();
      if (!onSong) startSongIfDue(t);
      if (t >= total()) {
        base = total();
        playing = false;
        if (audio && onSong) audio.pause();
        onSong = false;
        t = base;
      }
      show(t);
    }
    requestAnimationFrame(frame);
  }
  playButton.addEventListener('click', function () { playing ? pause() : play(); });
  seekBar.addEventListener('input', function () { seek(Number(seekBar.value) / 1000); });
  document.addEventListener('keydown', function (e) {
    if (e.code === 'Space' || e.key === ' ') {
      e.preventDefault();
      playing ? pause() : play();
    } else if (e.key === 'ArrowLeft' && e.target !== seekBar) {
      seek(position() - 1);
    } else if (e.key === 'ArrowRight' && e.target !== seekBar) {
      seek(position() + 1);
    }
  });
  function fromAddress() {
    const m = /(?:^#|&)t=([0-9.]+)/.exec(location.hash);
    if (m) seek(Number(m[1]));
  }
  window.addEventListener('hashchange', fromAddress);
  window.drawingSong = { play: play, pause: pause, seek: seek, position: position };
  show(0);
  fromAddress();
  requestAnimationFrame(frame);
})();
)JS";

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, as an empty one matches everywhere and
// the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

// The type comes from the name alone; the song's bytes are not looked at.
std::string SongMediaType(const std::string& songName) {
  std::string ext;
  // Takes what follows the last dot, in lower case: "Take.1.MP3" gives "mp3". A name without a
  // dot, or ending in one, leaves the extension empty and gets the general type at the end.
  if (const auto dot = songName.rfind('.'); dot != std::string::npos) {
    ext = songName.substr(dot + 1);
    // The cast matters for names with non-ASCII letters: their bytes can be negative as char, and
    // std::tolower is undefined for negative values other than EOF.
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  }
  if (ext == "mp3") return "audio/mpeg";
  if (ext == "ogg" || ext == "oga" || ext == "opus") return "audio/ogg";
  if (ext == "wav") return "audio/wav";
  if (ext == "flac") return "audio/flac";
  if (ext == "m4a" || ext == "aac" || ext == "mp4") return "audio/mp4";
  if (ext == "webm" || ext == "weba") return "audio/webm";
  return "application/octet-stream";
}

std::string BuildSongPageText(const Document& doc, const Song& song, const ExportProgress& progress,
                              int zeroWaitPace) {
  const int lastStep = LastUsedFrame(doc.score);
  // Made from the same waits and pace that the SVG is built with below, so that the slider and the
  // script count the same loop as the drawing. Passing a different pace to one of them would let
  // the two drift apart.
  const SvgTimeline timeline = MakeSvgTimeline(doc.frameWaits, lastStep, zeroWaitPace);
  const std::string svg = InlineSvg(BuildSvgAnimationText(doc, progress, zeroWaitPace));
  // A song's name comes from a file name and may hold any characters, so it is escaped where it
  // goes into the page.
  const std::string title = song.Present() && !song.name.empty() ? song.name : "pirukado";

  // The SVG has to sit inside the element with the id drawing, because the rule narrowed by
  // InlineSvg applies there. The slider counts milliseconds; its maximum starts as the loop's
  // length, and the script raises it when the song lasts longer.
  std::string page =
      "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>" +
      HtmlEscaped(title) +
      "</title>\n<style>\n"
      "body{margin:0;background:#202020;color:#eee;font:14px sans-serif}\n"
      "#drawing{padding:8px;line-height:0}\n"
      "#drawing svg{max-width:100%;height:auto}\n"
      "#controls{display:flex;gap:8px;align-items:center;padding:0 8px 8px}\n"
      "#seek{flex:1}\n#play{width:3em}\n"
      "</style>\n</head>\n<body>\n<div id=\"drawing\">\n" +
      svg + "</div>\n<div id=\"controls\">\n" +
      "<button id=\"play\" type=\"button\" aria-label=\"Play or pause\">&#9654;</button>\n"
      "<input id=\"seek\" type=\"range\" min=\"0\" max=\"" +
      std::to_string(timeline.loopLength) + "\" step=\"10\" value=\"0\" aria-label=\"Time\">\n" +
      "<span id=\"time\"></span>\n</div>\n";
  // The whole song goes into the page, and base64 turns every 3 bytes into 4 characters, so a song
  // of 3 MB adds about 4 MB. Without a song there is no audio element, and the script runs on the
  // page's own clock.
  if (song.Present()) {
    page += "<audio id=\"song\" preload=\"auto\" src=\"data:" + SongMediaType(song.name) +
            ";base64," + Base64(song.bytes.Span()) + "\"></audio>\n";
  }
  std::string script = kPlayerScript;
  // At least 1, so that LOOP - 1, the last moment of the drawing the script shows, does not fall
  // below 0. With a loop of 4000 the drawing rests at 3999 while a longer song plays on.
  ReplaceAll(script, "PAGE_LOOP_MS",
             std::to_string(std::max<std::int64_t>(timeline.loopLength, 1)));
  // The script adds the offset to the page's time to get the song's time. With 1500 the page
  // starts 1.5 s into the song; with -2000 the song begins when the page has reached 2 s.
  ReplaceAll(script, "PAGE_OFFSET_MS", std::to_string(song.Present() ? song.offsetMs : 0));
  // A media element's volume goes from 0 to 1, so a song set louder than its own level plays at
  // that level here: 80 becomes 0.8, while 150 is cut to 100 and becomes 1.
  ReplaceAll(script, "PAGE_VOLUME", std::to_string(std::clamp(song.volumePercent, 0, 100)));
  // The script runs as soon as the browser reads it and looks up its elements at once, so it has
  // to come after them.
  page += "<script>" + script + "</script>\n</body>\n</html>\n";
  return page;
}

void BuildSongPage(const std::string& fileName, const Document& doc, const Song& song,
                   const ExportProgress& progress, int zeroWaitPace) {
  // The text is complete before writing begins, so an exception while building it leaves an
  // existing file of that name untouched.
  const std::string text = BuildSongPageText(doc, song, progress, zeroWaitPace);
  WriteFileAtomically(
      fileName, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size()));
}

}  // namespace pirukado
