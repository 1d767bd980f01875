#pragma once

#include "game/ArtClass.h"

#include <optional>
#include <string>

namespace game {

// One monster look: its id and its two pictures. All three stay unset for a look that does not exist.
class MonsterData {
public:
    const std::optional<std::string>& monsterId() const;
    void setMonsterId(std::optional<std::string> value);

    const ArtClass* monsterImageClass() const;
    void setMonsterImageClass(const ArtClass* value);

    // The ice layer drawn over the monster while it is frozen.
    const ArtClass* monsterFreozenImageClass() const;
    void setMonsterFreozenImageClass(const ArtClass* value);

private:
    std::optional<std::string> monsterId_;
    const ArtClass* monsterImageClass_ = nullptr;
    const ArtClass* monsterFreozenImageClass_ = nullptr;
};

} // namespace game
