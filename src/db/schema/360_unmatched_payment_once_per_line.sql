-- An unmatched payment is one line of one return file, whatever unit or
-- school year reads the file: read again a year later, or in another unit,
-- the file records none of its lines a second time. Rows recorded twice
-- before (the same line under two years or units) are kept; every copy but
-- the first is marked in BXERRCOPIA and stays out of the key.
ALTER TABLE XOVDBXERR ADD BXERRCOPIA SMALLINT;
UPDATE XOVDBXERR X SET X.BXERRCOPIA = 1
WHERE X.BXERRARQ IS NOT NULL AND X.BXERRLIN IS NOT NULL
  AND EXISTS (SELECT 1 FROM XOVDBXERR Y WHERE Y.BXERRARQ = X.BXERRARQ AND Y.BXERRLIN = X.BXERRLIN
                                          AND Y.RDB$DB_KEY < X.RDB$DB_KEY);
DROP INDEX UQ_XOVDBXERR_LINHA;
CREATE UNIQUE INDEX UQ_XOVDBXERR_LINHA_DO_ARQUIVO ON XOVDBXERR
  COMPUTED BY (IIF(BXERRCOPIA IS NULL, BXERRARQ || '/' || BXERRLIN, NULL));
-- A return's second look at a number that names no title of its bank
-- reads the titles that kept no bank, unless a title of another bank holds
-- the number: the number read as a number, whatever the bank.
CREATE INDEX IX_XOVDCAR_NOSSO_SO_NUMERO ON XOVDCAR COMPUTED BY (
  LPAD(TRIM(LEADING '0' FROM TRIM(CARNOSSO)), 20, '0')
);
