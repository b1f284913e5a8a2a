#pragma once
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

/// A picture laid over an animated sprite (its parent) that shows "<overlayPrefix>NN.png" while the
/// parent shows "<parentPrefix>NN.png", mirrored like it, and hides while the parent shows any other
/// frame. Overlay pictures are cut centred on the parent's. The monsters' shut eyes and their colour's
/// sign on the shared invincible look are such layers.
class FrameOverlay : public engine::Sprite {
public:
    /// `frames` pairs are looked up once; frames missing from the atlases are left out.
    static engine::Ptr<FrameOverlay> create(const std::string& parentPrefix, const std::string& overlayPrefix,
                                            int frames);

    /// Matches the parent's frame now; returns whether it shows one of the followed frames.
    bool follow();
    /// Follows the parent every frame until `stop()`.
    void followEveryFrame();
    /// Stops following and hides.
    void stop();

private:
    std::vector<engine::Ptr<engine::SpriteFrame>> parentFrames_, overlayFrames_;
};
