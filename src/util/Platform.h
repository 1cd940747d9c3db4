#pragma once
// Which platform the game runs as, for the scripts. This host runs as the platform the player
// is set to (the command line's --platform), so content sees Android when it is run as
// Android; a desktop player is a standalone one.
namespace zef {

class Platform {
  public:
    static bool IsAndroid();
    static bool IsEditor();
    static bool IsiOS();
    static bool IsStandardAlone();
};

}  // namespace zef
