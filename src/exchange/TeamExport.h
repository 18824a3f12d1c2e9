#pragma once
// The dialog that registers a club's teams with the federation (or
// withdraws them): kind, regional federation, district, year and file are
// chosen, every team is checked against the rulebook and the team
// registration file (root "Teammeldung") is written whole.

#include <QDialog>
#include <QList>
#include <QString>

class ACTeam;
class Club;
class LongWork;
class MeldeListeDB;
class QButtonGroup;
class QComboBox;
class QDomDocument;
class QDomElement;
class QFormLayout;
class QLineEdit;
class QPrinter;
class ReglementDB;

class TeamExport : public QDialog
{
    Q_OBJECT

public:
    TeamExport(QWidget *parent, MeldeListeDB *db, ReglementDB *rules, const QList<int> &teamIds, int clubId);
    ~TeamExport() override;

    static const char *const landesverbandNames[19];

    bool doExport();
    // The summary printed by the preview; a null text (after a message)
    // when a team cannot be loaded or is not valid.
    QString previewHtml();
    // Prints the summary onto printer; false with the reason (and no box)
    // when it could not be made.
    [[nodiscard]] bool printPreview(QPrinter *printer, QString *unread);

public slots:
    void done(int r) override;
    void BrowseFile();
    void preview();

private:
    void buildHint();
    void buildForm();
    void addFormRows(QFormLayout *form);
    void addButtons();
    QString art() const;
    int year() const;
    QDate referenceDate() const;
    bool fail(const QString &text);
    // False; tells the user who stopped the work that nothing was written.
    bool stopped(const LongWork &work);
    bool appendContact(QDomDocument &doc, QDomElement &root, const Club &club);
    bool loadValidTeam(ACTeam &team, int id);
    bool appendTeam(QDomDocument &doc, QDomElement &root, ACTeam &team);
    [[nodiscard]] bool appendMembers(QDomDocument &doc, QDomElement &team, ACTeam &acTeam);
    bool writeFile(const QDomDocument &doc, const LongWork &work);
    [[nodiscard]] bool appendTeamHtml(QString &html, ACTeam &team);

    MeldeListeDB *db;
    ReglementDB *rules;
    QList<int> teamIds;
    int clubId;
    QButtonGroup *artGroup = nullptr;
    QComboBox *landesverbandBox = nullptr;
    QComboBox *yearBox = nullptr;
    QLineEdit *fileEdit = nullptr;
    QLineEdit *bezirkEdit = nullptr;
    // While set, a failure is noted here instead of told in a box.
    QString *m_failure = nullptr;
};
