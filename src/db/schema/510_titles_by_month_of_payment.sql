-- The lists of a month of the school year (the cash closing among them)
-- read the payments of that month in whichever calendar year they were
-- made: EXTRACT(MONTH FROM CARDATPAG) = ? beside the unit and school year
-- (db::DatasDoAnoLetivo). No index held that condition, so the server read
-- every paid title of the unit's year and dropped eleven months of them;
-- with this one beside IX_XOVDCAR_TITULO it reads the month's titles alone.
-- The statement can run again: a step cut half way is applied again whole.
EXECUTE BLOCK AS BEGIN IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_XOVDCAR_MES_DO_PAGAMENTO')) THEN EXECUTE STATEMENT 'CREATE INDEX IX_XOVDCAR_MES_DO_PAGAMENTO ON XOVDCAR COMPUTED BY (EXTRACT(MONTH FROM CARDATPAG))'; END;
