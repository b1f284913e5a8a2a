#pragma once
#include "platform/GCHelperDelegate.h"
#include "platform/PlayTimeLimit.h"

#include <json/value.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}

/// The native side of the bridge to the application's Java part: links, shares, interstitial ads, the
/// share picture, the configuration hand-over and the play-time flag. With no Java VM attached the same
/// calls are served by the desktop host. Created on first use, cheaply, and never destroyed.
class QPlatform {
public:
    static constexpr const char* kBridgeClass = "com/quonz/platform/AppPlatform";
    static constexpr const char* kConfigClass = "com/quonz/platform/AppConfig";
    static constexpr const char* kSharePicture = "screenshoot.png";

    static QPlatform* getInstance();

    /// Opens a link: through the Java part, else in the desktop browser (http and https only).
    static void openUrl(const std::string& url);
    /// Shares title, title, text immediately followed by link, and the share picture; flag is not used.
    static void share(const std::string& text, const std::string& link, const std::string& title, bool flag);
    /// Shows a full-screen ad of the GDT network (nothing on desktop).
    static void showGDTInterstitial();
    /// Renders the node at its content size into the share picture in the writable directory.
    static bool save(engine::Node* node);
    /// The leaderboard service has no presence here: both return at once.
    static void showLeaderboard();
    static void reportScore(int score, const std::string& leaderboardId);
    static void showKTLeaderboard();
    static void reportScoreToKT(int score, const std::string& leaderboardId);
    /// A match was found for this many players; nothing uses it.
    static void didFindMatch(int players);

    /// One call the game made on the bridge: the operation's name and its arguments as text, as an
    /// observer sees it.
    struct Request {
        std::string operation;
        std::vector<std::string> args;
        bool operator==(const Request&) const = default;
    };
    /// Receives every call as it is made (from whichever thread makes it); tests install one, the
    /// game none.
    using RequestObserver = std::function<void(const Request&)>;
    /// Installs the observer (an empty one removes it).
    static void setRequestObserver(RequestObserver observer);
    /// When off, the desktop host starts no program (no browser, no clipboard tool): tests and headless
    /// runs. On by default.
    static void setDesktopProgramsEnabled(bool enabled);

    /// The match delegate (none by default); the match callbacks do nothing without one. Safe to set
    /// while the Java part's threads deliver callbacks: each reads the delegate once.
    static void setMatchDelegate(GCHelperDelegate* delegate);
    static GCHelperDelegate* getMatchDelegate();

    // What the Java part's callbacks do, callable without a VM too.
    /// Builds the configuration from the deployment settings and hands it to AppConfig.initConfig.
    static void loadConfig();
    static void matchEnded();
    static void realTimeMessageReceived(std::string_view json);
    static void lookupPlayersOver(std::string_view json);
    /// The leading decimal digits of the text as a number (0 when none, saturating at INT_MAX).
    static int leadingNumber(std::string_view text);
    /// Parses JSON with the reader's own nesting limit (deep enough for any real message); a null value
    /// for malformed or pathologically deep input. Every escape becomes valid UTF-8: a surrogate
    /// without its other half becomes U+FFFD.
    static Json::Value parseJson(std::string_view text);

    /// Sets the play-time flag (the effect of the Java part's time-limit report).
    void reportTimeLimit() { timeLimitReached = true; }
    /// Desktop stand-in for the Java part's limit: after this much play time, reportTimeLimit() runs.
    /// Negative or not-a-number minutes turn the limit off.
    /// A limit of 0 is reached at once, before the first screen is built.
    void setDesktopPlayTimeLimit(double minutes) {
        playTimeLimit_.arm(minutes);
        if (playTimeLimit_.tick(0)) reportTimeLimit();
    }
    /// Counts play time; the game loop calls it after every simulation step with the step's length.
    /// Steps while the director's frame loop is stopped (the game in the background) do not count.
    void tickPlayTime(double seconds);

    /// Set once the player has reached the day's play-time limit; never cleared. Written from the
    /// Java part's thread, read by screens on the main thread.
    std::atomic<bool> timeLimitReached{false};

private:
    QPlatform() = default;
    static void record(std::string operation, std::vector<std::string> args);
    PlayTimeLimit playTimeLimit_;
};
