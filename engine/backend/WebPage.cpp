// The page side of the browser build; the functions named here are defined by tools/web/page.js.
#include "engine/backend/WebPage.h"

#include <emscripten.h>

namespace engine {

namespace {

EM_JS(void, pageShowMessage, (const char* text), { Module.brumbletShowMessage(UTF8ToString(text)); });
EM_JS(void, pagePersist, (int force), { Module.brumbletPersist(force != 0); });

} // namespace

void showPageMessage(const std::string& text) {
    pageShowMessage(text.c_str());
}

void persistStoredFiles(bool force) {
    pagePersist(force ? 1 : 0);
}

} // namespace engine
