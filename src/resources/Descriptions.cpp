// Course descriptions, built from the headlines, the stage table and the games' names.
#include "resources/Descriptions.h"

#include "resources/Courses.h"
#include "resources/GameTable.h"

std::string CourseDescription(int index) {
    if (index < 0 || index >= static_cast<int>(kCourseHeadlines.size())) return {};
    const auto course = static_cast<std::size_t>(index);
    std::string text(kCourseHeadlines[course]);
    text += "\n";
    for (std::size_t stage = 0; stage < 3; ++stage) {
        const GameRow* game = FindGame(kCourseStages[course][stage]);
        text += "\n" + std::to_string(stage + 1) + ". ";
        text += game ? game->name : std::string_view("?????");
    }
    return text;
}
