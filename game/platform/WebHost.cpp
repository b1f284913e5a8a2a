// The host's calls in a browser, where the page does what desktop helper programs do: links open in a
// new tab that cannot reach back into the game's page, and a share goes to the browser's share sheet,
// or to the clipboard where there is none.
#include "platform/DesktopHost.h"

#include "engine/base/Log.h"

#include <emscripten.h>

namespace {

EM_JS(int, pageOpenLink, (const char* url), {
    const link = UTF8ToString(url);
    // Checked again here: only http and https ever reach window.open.
    let protocol = "";
    try {
        protocol = new URL(link).protocol;
    } catch (e) {
        return 0;
    }
    if (protocol != "http:" && protocol != "https:") return 0;
    window.open(link, "_blank", "noopener,noreferrer");
    return 1;
});

EM_JS(int, pageShareText, (const char* text), {
    const message = UTF8ToString(text);
    if (navigator.share) {
        navigator.share({text : message}).catch(function(){});
        return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(message).catch(function(){});
        return 1;
    }
    return 0;
});

} // namespace

pid_t DesktopHost::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        engine::log("web host: refused to open a link that is not http or https");
        return -1;
    }
    return pageOpenLink(url.c_str()) ? 0 : -1;
}

bool DesktopHost::copyToClipboard(const std::string& text) {
    if (pageShareText(text.c_str())) return true;
    engine::logOnce("web host: this browser has neither a share sheet nor a clipboard for the share text");
    return false;
}

void DesktopHost::reapInBackground(pid_t) {}
