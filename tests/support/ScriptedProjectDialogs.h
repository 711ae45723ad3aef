/*
 * Answers project dialogs from queues that a test fills beforehand, and records what each call was
 * given. The name and index questions draw on separate queues but log to the same list, in call
 * order.
 */
#pragma once

#include "shell/ProjectDialogs.h"

#include <deque>
#include <optional>
#include <vector>

/// Project dialogs with scripted answers.
class ScriptedProjectDialogs final : public ProjectDialogs
{
public:
    std::optional<QString> askProjectName(const QStringList& existingProjects) override
    {
        shownLists.push_back(existingProjects);
        return take(names);
    }
    std::optional<int> askProjectToOpen(const QStringList& projects) override
    {
        shownLists.push_back(projects);
        return take(indexes);
    }
    MessageAnswer askChangeDataStore(const QString& richText) override
    {
        questions << richText;
        return dataStoreAnswer;
    }

    std::deque<std::optional<QString>> names;
    std::deque<std::optional<int>> indexes;
    // Not used up like the queues: it answers each question until the test changes it.
    MessageAnswer dataStoreAnswer = MessageAnswer::Cancel;
    std::vector<QStringList> shownLists;
    QStringList questions;

private:
    template <typename T> static std::optional<T> take(std::deque<std::optional<T>>& queue)
    {
        // An exhausted queue gives the same result as a queued nullopt.
        if (queue.empty())
            return std::nullopt;
        std::optional<T> next = queue.front();
        queue.pop_front();
        return next;
    }
};
