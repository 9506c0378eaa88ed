-- An unmatched payment is one line of one return file: a nosso número paid
-- twice (in one file or in two) is two rows, and a file read again records
-- none of its lines a second time. BXERRARQ names the file by what it holds
-- (SHA-256 of its lines, in hex), BXERRLIN is the line's number in it; rows
-- recorded before keep both empty. The unit and year stay part of the key:
-- the same file read for another school year is recorded for that year.
ALTER TABLE XOVDBXERR ADD BXERRARQ VARCHAR(64);
ALTER TABLE XOVDBXERR ADD BXERRLIN INTEGER;
ALTER TABLE XOVDBXERR DROP CONSTRAINT UQ_XOVDBXERR;
-- A key of one expression: it is empty for the rows recorded before, which
-- may then be many in a unit and year.
CREATE UNIQUE INDEX UQ_XOVDBXERR_LINHA ON XOVDBXERR
  COMPUTED BY (BXERRNUMUNI || '/' || BXERRANOLET || '/' || BXERRARQ || '/' || BXERRLIN);
CREATE INDEX IX_XOVDBXERR_NOSSO ON XOVDBXERR (BXERRNUMUNI, BXERRANOLET, BXERRNOSSO);
