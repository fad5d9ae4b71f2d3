-- Table Strain of Strain.mdb: one analysed job task per row.
-- The one copy of the schema: the build embeds it (StrainSchemaSql.h) for the
-- tools and the tests that make databases; the application never creates one.
CREATE TABLE Strain (
    uniqueid INTEGER PRIMARY KEY AUTOINCREMENT,
    employer TEXT,
    job TEXT,
    task TEXT,
    date TEXT,
    analyst TEXT,
    ObsMin TEXT,
    ObsSec TEXT,
    EffMin TEXT,
    EffSec TEXT,
    Efforts TEXT,
    hoursPerDay TEXT,
    intensity TEXT,
    posture TEXT,
    speed TEXT,
    effortsPerMinute TEXT,
    EffMinMult TEXT,
    percentduration TEXT,
    DurationMult TEXT,
    IntensityMult TEXT,
    PostureMult TEXT,
    SpeedMult TEXT,
    HoursMult TEXT,
    strainindex TEXT
);
