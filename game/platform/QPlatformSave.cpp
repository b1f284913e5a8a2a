// The share picture.
#include "platform/QPlatform.h"

#include "engine/base/Log.h"
#include "engine/scene/RenderTexture.h"

bool QPlatform::save(engine::Node* node) {
    if (!node) {
        engine::log("QPlatform::save: no node to render");
        return false;
    }
    const engine::Size size = node->getContentSize();
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    auto target = engine::RenderTexture::create(width, height);
    if (!target) {
        engine::log("QPlatform::save: cannot render a node of " + std::to_string(width) + " x " +
                    std::to_string(height) + " pixels");
        return false;
    }
    // Drawn with its anchor at (0, 0) so the picture holds exactly the content rectangle; the node keeps
    // its parent, position and anchor.
    target->captureNode(node);
    if (!target->saveToFile(kSharePicture, engine::RenderTexture::Format::Png)) {
        engine::log(std::string("QPlatform::save: could not write ") + kSharePicture);
        return false;
    }
    return true;
}
