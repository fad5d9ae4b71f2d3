<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>ExportCommand</name>
    <message>
        <source>The analyses were not exported: %1

Choose another name for the CSV file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobDraft</name>
    <message>
        <source>Task %1 &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, sub-task %2 &quot;%3&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 1995 analysis rated intensity &quot;%1&quot; and posture &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QChart</name>
    <message>
        <source>Action level %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportCommand</name>
    <message>
        <source>The report was not saved: %1

Choose another name for the PDF file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TeamWait</name>
    <message>
        <source>Connecting to the team database &quot;%1&quot;…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for the team database &quot;%1&quot; to answer…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting: another program is changing this analysis…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting: another program is changing the analyses of the team database &quot;%1&quot;…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for the team database &quot;%1&quot; to confirm the save…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection was lost while saving. Asking the team database &quot;%1&quot; whether the save was stored…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vantrel::forms</name>
    <message>
        <source>red, 7 or more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>green, 3 or less</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>yellow, between 3 and 7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing calculated yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Results: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 shows the selection criteria.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vantrel::forms::DataControl</name>
    <message>
        <source>%1

What is on the screen stays there. To store analyses, ask the team database&apos;s administrator for the right to change them.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vantrel::forms::FindCommand</name>
    <message>
        <source>The search could not be made.

%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vantrel::forms::FrmFind</name>
    <message>
        <source>Text to find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finds the next analysis whose department, job title or job task contains it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vantrel::forms::RecordCommands</name>
    <message>
        <source>A new analysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It was not part of any stored analysis.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vantrel::forms::jobs::FrmJobs</name>
    <message>
        <source>Borg CR-10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fraction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>flexion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>extension</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>–</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 → %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2%3 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Revised Strain Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Department</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analyst</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter the stored jobs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stored jobs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New Job</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete Job</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Filter:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>De&amp;partment:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Job:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dat&amp;e:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anal&amp;yst:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hours per
day (h)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COSI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tasks of the job</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add &amp;Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub-task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Efforts per
minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seconds per
exertion (s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Posture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle (°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RSI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub-tasks of the chosen task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Su&amp;b-task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remo&amp;ve Sub-task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tas&amp;ks:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;ub-tasks of the chosen task:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proposal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The job beside its proposal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save Job</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Propose a &amp;Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cl&amp;ose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub-task 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This job is no longer stored: someone deleted it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>above the action level %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>at or below the action level %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CUSI %1 (action level %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>above the action level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>at or below the action level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CUSI –</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CUSI not yet scored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CUSI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task %1 &quot;%2&quot;: hours per day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task %1 &quot;%2&quot;: COSI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task %1, sub-task %2 &quot;%3&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>intensity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>efforts per minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>seconds per exertion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>posture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>angle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: RSI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The job was not saved.

%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The job &quot;%1&quot; was changed by someone else since it was shown: the %2 holds something else now. Nothing was saved.

Show the job as it is stored now? Your changes to it will be lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard the new job?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the job &quot;%1&quot; with all its tasks and sub-tasks?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The job was not deleted.

%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the job first: a proposal is linked to a stored job.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (proposed change)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The job &quot;%1&quot; has changes that are not saved. Save them?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a task first, or add one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub-task %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vantrel::forms::jobs::JobCharts</name>
    <message>
        <source>RSI of each sub-task of the chosen task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COSI of each task of the job</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RSI of the sub-tasks of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RSI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COSI %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COSI of the tasks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COSI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CUSI %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vantrel::forms::jobs::JobsLauncher</name>
    <message>
        <source>Jobs rated with the Revised Strain Index are kept in a database file for now; this team database cannot hold them yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the analysis first: the job keeps a link to the analysis it was rated from.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vantrel::platform::HelpWindow</name>
    <message>
        <source>&lt;h3&gt;Help is not available&lt;/h3&gt;&lt;p&gt;The help file could not be opened:&lt;/p&gt;&lt;p&gt;&lt;tt&gt;%1&lt;/tt&gt;&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
